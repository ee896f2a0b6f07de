#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class ScriptPlayer;

// Commands a game adds to the headless script language. A command's words are checked when the script
// is read, so a malformed line fails the script before anything plays; the handler then gets the words
// after its verb and plays them through the player; false (with the reason logged) fails the script there.
class ScriptVerbs {
 public:
  using Handler = std::function<bool(const std::vector<std::string>& args, ScriptPlayer& player)>;
  // True when the words after the verb have the command's shape.
  using Check = std::function<bool(const std::vector<std::string>& args)>;
  struct Verb {
    std::string usage;  // what the parse error says is expected, e.g. "place PIECE COLUMN ROW [TURNS]"
    Check check;        // none: any words
    Handler handler;
  };

  void Add(const std::string& verb, Handler handler) { verbs_[verb] = {std::string(), nullptr, std::move(handler)}; }
  void Add(const std::string& verb, std::string usage, Check check, Handler handler) {
    verbs_[verb] = {std::move(usage), std::move(check), std::move(handler)};
  }
  // Null for a verb nobody added.
  const Verb* Find(const std::string& verb) const {
    const auto it = verbs_.find(verb);
    return it == verbs_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Verb> verbs_;
};

}  // namespace engine
