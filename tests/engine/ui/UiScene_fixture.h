#pragma once

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScreenMapping.h"
#include "engine/render/Graphic.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

namespace uitest {

using namespace engine;

// A graphic that draws nothing: hit-testing only needs its rect and raycastTarget.
class Panel : public Graphic {
  ENGINE_COMPONENT(Panel)
 public:
  void Draw(RenderContext&) override {}
};

// A portrait screen of 720 x 1280 pixels showing the canvas one pixel per canvas unit; the canvas
// sits at the world origin at 100 canvas units per world unit, as in the game.
struct UiScene {
  static constexpr double kStep = 1.0 / 60;
  World world{1};
  Input& input = Input::Install(world);
  EventSystem& events = EventSystem::Install(world);
  SceneObject* canvas = nullptr;

  UiScene() {
    world.Provide(std::make_unique<ScreenMapping>(ScreenMapping{[](Vec2 p) {
      return Vec2{(p.x - 360) / 100, (640 - p.y) / 100};
    }}));
    canvas = world.CreateObject("Canvas");
    canvas->SetLocalScale(0.01f);
    canvas->SetSizeDelta({720, 1280});
  }

  // A rect centred at `centre` (canvas units) in its parent, with a graphic unless asked not to.
  SceneObject* Rect(const std::string& name, SceneObject* parent, Vec2 centre, Vec2 size, bool graphic = true,
                    Vec2 pivot = {0.5f, 0.5f}) {
    SceneObject* o = world.CreateObject(name, parent ? parent : canvas);
    RectLayout r;
    r.pivot = pivot;
    r.anchoredPosition = centre;
    r.sizeDelta = size;
    o->SetRect(r);
    if (graphic) o->AddComponent<Panel>();
    return o;
  }

  static Vec2 Pixel(Vec2 canvasPoint) { return {canvasPoint.x + 360, 640 - canvasPoint.y}; }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kStep);
  }
  void Press(Vec2 canvasPoint) {
    const Vec2 p = Pixel(canvasPoint);
    input.Press(p.x, p.y);
    Step();
  }
  void MoveTo(Vec2 canvasPoint) {
    const Vec2 p = Pixel(canvasPoint);
    input.Move(p.x, p.y);
    Step();
  }
  void Release(Vec2 canvasPoint) {
    const Vec2 p = Pixel(canvasPoint);
    input.Release(p.x, p.y);
    Step();
  }
  // A finger dragged in even steps, one per frame, then lifted (or held).
  void Drag(Vec2 from, Vec2 to, int frames, bool release = true) {
    Press(from);
    for (int i = 1; i <= frames; ++i) MoveTo(Vec2::Lerp(from, to, static_cast<float>(i) / frames));
    if (release) Release(to);
  }
  std::string HitAt(Vec2 canvasPoint) const {
    SceneObject* o = events.RaycastTopmost(Pixel(canvasPoint));
    return o ? o->Name() : "";
  }
};

}  // namespace uitest
