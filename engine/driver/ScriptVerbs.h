#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class ScriptPlayer;

// Commands a game adds to the headless script language. A handler gets the words after its verb
// and plays them through the player; false (with the reason logged) fails the script there.
class ScriptVerbs {
 public:
  using Handler = std::function<bool(const std::vector<std::string>& args, ScriptPlayer& player)>;

  void Add(const std::string& verb, Handler handler) { handlers_[verb] = std::move(handler); }
  // Null for a verb nobody added.
  const Handler* Find(const std::string& verb) const {
    const auto it = handlers_.find(verb);
    return it == handlers_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Handler> handlers_;
};

}  // namespace engine
