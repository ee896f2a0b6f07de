/*
 * Turns a sprite name into a sprite on first use and draws it plain, sliced or partly filled.
 * Setting a name only records it; Draw and the size methods go through CurrentSprite, which calls
 * Resolve, and resolved_ keeps later frames from repeating the lookup.
 */
#include "engine/uigfx/Image.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/assets/AssetStore.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void Image::SetSprite(std::string name) {
  // After a ready-made sprite has been set, asking for its own name keeps that sprite instead of
  // looking the name up.
  if (name == spriteName_ && resolved_) return;
  spriteName_ = std::move(name);
  sprite_ = {};
  resolved_ = false;
}

void Image::SetSprite(const Sprite& sprite) {
  spriteName_ = sprite.name;
  sprite_ = sprite;
  resolved_ = true;
}

void Image::ClearSprite() {
  spriteName_.clear();
  sprite_ = {};
  resolved_ = true;
}

void Image::Resolve() {
  if (resolved_) return;
  if (spriteName_.empty()) {
    resolved_ = true;
    return;
  }
  AssetStore* assets = GetWorld().Service<AssetStore>();
  if (!assets) return;  // tried again once the world has its assets
  // Set before the lookup, so a name that is not found is not tried every frame, nor again when
  // SetSprite gets the same name.
  resolved_ = true;
  // Atlas sprites have plain names; paths and addresses name loose pictures.
  if (spriteName_.find('/') == std::string::npos) {
    if (const Sprite* s = assets->FindSprite(kAtlas, spriteName_)) sprite_ = *s;
  } else if (auto picture = assets->LoadPicture(spriteName_)) {
    sprite_ = Sprite::Whole(std::move(picture), spriteName_);
  }
}

const Sprite* Image::CurrentSprite() {
  Resolve();
  return sprite_.Valid() ? &sprite_ : nullptr;
}

Vec2 Image::NativeSize() {
  const Sprite* s = CurrentSprite();
  return s ? s->Size() : Vec2{};
}

void Image::SetNativeSize() {
  if (const Sprite* s = CurrentSprite()) Object().SetSizeDelta(s->Size());
}

void Image::Draw(RenderContext& context) {
  const Sprite* s = CurrentSprite();
  if (!s) return;
  Quad quad = context.ObjectQuad();
  if (preserveAspect && s->w > 0 && s->h > 0 && quad.size.x != 0 && quad.size.y != 0) {
    // The smaller ratio fits both sides: a 100 by 50 sprite in a 200 by 200 quad gets k = min(2,
    // 4) = 2, so it is 200 by 100 and min.y moves by 50. Sizes can be negative, so the ratios use
    // magnitudes and the next line restores the signs.
    const float k = std::min(std::abs(quad.size.x) / s->w, std::abs(quad.size.y) / s->h);
    const Vec2 fitted{s->w * k * (quad.size.x < 0 ? -1.0f : 1.0f), s->h * k * (quad.size.y < 0 ? -1.0f : 1.0f)};
    quad.min += (quad.size - fitted) * 0.5f;
    quad.size = fitted;
  }
  switch (type) {
    case Type::Sliced:
      context.DrawSlicedSprite(*s, quad, color, borderScale);
      break;
    case Type::Filled: {
      const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
      if (amount <= 0) return;
      QuadRegion region;
      // An amount of 0.25 sets hi to 0.25, or lo to 0.75 when filling from the end; the other edge
      // keeps its default.
      float& lo = fillMethod == FillMethod::Horizontal ? region.x0 : region.y0;
      float& hi = fillMethod == FillMethod::Horizontal ? region.x1 : region.y1;
      if (fillFromEnd) {
        lo = 1 - amount;
      } else {
        hi = amount;
      }
      context.DrawSprite(*s, quad, color, region);
      break;
    }
    case Type::Simple:
      context.DrawSprite(*s, quad, color);
      break;
  }
}

}  // namespace engine
