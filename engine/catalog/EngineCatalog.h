#pragma once

namespace engine {

class LayoutLoader;
class World;

// Registers every engine component type under its class name ("Image", "TweenScale", "BoxCollider",
// ...) with the world's registry, and teaches the layout loader their settings:
//   Graphic:      "color": "#rrggbbaa", "raycastTarget": bool
//   Image:        "sprite": name, "imageType": "simple" | "sliced" | "filled", "preserveAspect", "borderScale",
//                 "fillAmount", "fillMethod": "horizontal" | "vertical", "fillFromEnd"
//   Text:         "text", "fontSize", "align": "upperLeft" ... "lowerRight", "bold", "wrap", "shrinkToFit",
//                 "outlineWidth", "outlineColor", "shadowOffset", "shadowColor"
//   CanvasGroup:  "alpha"
//   tweens:       "duration", "delay", "style": "once" | "loop" | "pingPong", "ease": "linear" | "easeIn" |
//                 "easeOut" | "easeInOut", "enabled", "from", "to" (and "anchored", "includeChildren",
//                 "points", "shape": "linear" | "curve" where they apply)
//   Button:       "interactable";  Toggle: "interactable", "isOn", "checkmark"
//   ScrollView:   "content", "viewport", "horizontal", "vertical", "movement": "unrestricted" | "elastic" |
//                 "clamped", "elasticity", "inertia", "decelerationRate", "relayToParent"
//   colliders:    "offset", "size" (box), "radius" (circle)
//   AudioSource:  "clip", "volume", "loop", "playOnEnable"
//   every component: "enabled"
void RegisterEngineComponents(World& world, LayoutLoader& layouts);

}  // namespace engine
