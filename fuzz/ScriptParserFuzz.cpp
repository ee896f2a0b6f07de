// A headless script: it parses whole or not at all, and every value that parses is finite and within
// the bounds the player can act on.
#include <cmath>

#include "engine/driver/Script.h"
#include "engine/driver/ScriptVerbs.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool OnCanvas(engine::Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= engine::kScriptMaxCoordinate &&
         std::abs(p.y) <= engine::kScriptMaxCoordinate;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A game adds verbs of its own; they parse as words, whatever follows them.
  static const engine::ScriptVerbs verbs = [] {
    engine::ScriptVerbs v;
    v.Add("place", [](const std::vector<std::string>&, engine::ScriptPlayer&) { return true; });
    return v;
  }();
  const engine::ScriptParse parsed = engine::ParseScript(FuzzText(data, size), &verbs);
  if (!parsed.ok()) {
    FUZZ_CHECK(parsed.commands.empty());
    return 0;
  }
  for (const engine::ScriptCommand& c : parsed.commands) {
    FUZZ_CHECK(OnCanvas(c.at) && OnCanvas(c.to));
    FUZZ_CHECK(c.frames >= 0 && c.frames <= engine::kScriptMaxFrames);
    FUZZ_CHECK(std::isfinite(c.seconds) && c.seconds >= 0 && c.seconds <= engine::kScriptMaxSeconds);
    FUZZ_CHECK(c.line >= 1);
    FUZZ_CHECK((c.kind == engine::ScriptCommand::Kind::Verb) == (!c.words.empty() && c.words.front() == "place"));
  }
  return 0;
}
