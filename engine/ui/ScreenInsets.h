#pragma once

#include <vector>

namespace engine {

class Camera;

// Distances in from each edge of a rectangle.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Insets&) const = default;
};

// What of the screen the game's controls must stay out of: the phone's cut-outs (a notch, rounded
// corners, the gesture bar), as the platform reports them in screen pixels, and strips that something
// else draws over the game (an ad banner), in canvas units, each held by its owner until released.
class ScreenInsets {
 public:
  enum class Edge { top, bottom };

  void SetCutouts(const Insets& pixels) { cutouts_ = pixels; }
  const Insets& Cutouts() const { return cutouts_; }
  // The cut-outs in canvas units on `camera`'s window.
  Insets CutoutsInCanvasUnits(const Camera* camera) const;

  // One strip per owner; reserving again moves or resizes it.
  void Reserve(const void* owner, Edge edge, float canvasUnits);
  void Release(const void* owner);

  // Cut-outs and strips together: a strip lies inside the cut-outs, as a banner does on a phone.
  Insets InCanvasUnits(const Camera* camera) const;

 private:
  struct Strip {
    const void* owner;
    Edge edge;
    float size;
  };
  Insets cutouts_;
  std::vector<Strip> strips_;
};

}  // namespace engine
