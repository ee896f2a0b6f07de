// A layout file whose templates are the file itself: whatever it holds, it builds or fails with a
// log line, within the loader's bounds, its deferred nodes too, and the scene tears down cleanly.
#include <string>
#include <vector>

#include "engine/layout/LayoutLoader.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Reads its settings as the engine's components do.
class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe)

 public:
  engine::Vec2 point{};
  int count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(FuzzText(data, size));
  engine::World world(1);
  world.Registry().Register<Probe>("Probe");
  engine::LayoutLoader loader(world, [&text](const std::string&) { return std::optional<std::string>(text); });
  loader.RegisterApplier<Probe>([](Probe& p, const engine::LayoutJson& settings) {
    if (auto it = settings.find("point"); it != settings.end()) p.point = engine::LayoutVec2(*it, p.point);
    if (auto it = settings.find("count"); it != settings.end()) p.count = engine::LayoutNumber<int>(*it).value_or(0);
    if (auto it = settings.find("color"); it != settings.end()) (void)engine::LayoutColor(*it, {});
    if (auto it = settings.find("name"); it != settings.end()) (void)it->get<std::string>();  // may throw
  });
  std::vector<engine::SceneObject*> pending;
  if (engine::SceneObject* root = loader.Load("fuzz")) pending.push_back(root);
  while (!pending.empty()) {
    engine::SceneObject* object = pending.back();
    pending.pop_back();
    (void)loader.Realize(*object);
    for (std::size_t i = 0; i < object->ChildCount(); ++i) pending.push_back(object->Child(i));
  }
  return 0;
}
