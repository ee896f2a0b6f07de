#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// Factories of components by type name, so that layout files can say which component sits where.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  void Register(std::string typeName, Factory factory) { factories_[std::move(typeName)] = std::move(factory); }
  template <class T>
  void Register(std::string typeName) {
    Register(std::move(typeName), [] { return std::make_unique<T>(); });
  }
  // Null when the name is unknown.
  std::unique_ptr<Component> Create(std::string_view typeName) const {
    auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second();
  }
  bool Has(std::string_view typeName) const { return factories_.find(typeName) != factories_.end(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : factories_) out.push_back(name);
    return out;
  }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
