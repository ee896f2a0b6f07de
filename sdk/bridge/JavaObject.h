#pragma once

#include <any>
#include <string>
#include <vector>

namespace sdk {

// An object on the Java side of the bridge, called by method name. Only an Android build has any.
class JavaObject {
 public:
  virtual ~JavaObject() = default;

  virtual void Call(const std::string& method, const std::vector<std::any>& args) = 0;
  // The method's result; empty when it returned nothing.
  virtual std::any CallWithResult(const std::string& method, const std::vector<std::any>& args) = 0;
};

}  // namespace sdk
