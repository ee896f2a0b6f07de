#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

namespace engine {

// A picture in an object's rectangle. The sprite is named: a sprite of the "UI" atlas
// ("g_block_red_medium"), a loose picture by asset path ("Ads/ad_tip_hot") or a local file
// ("file:///data/x.png"). An unknown name is logged once and draws nothing.
class Image : public Graphic {
  ENGINE_COMPONENT(Image)

 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical };

  static constexpr std::string_view kAtlas = "UI";

  Image() = default;
  explicit Image(std::string spriteName) : spriteName_(std::move(spriteName)) {}

  void SetSprite(std::string name);
  // A sprite made elsewhere (a downloaded picture); SpriteName() becomes its name.
  void SetSprite(const Sprite& sprite);
  void ClearSprite();
  const std::string& SpriteName() const { return spriteName_; }
  // The resolved sprite; null when there is none or the name is unknown.
  const Sprite* CurrentSprite();
  // The sprite's size in pixels (zero without a sprite), and the rectangle set to it.
  Vec2 NativeSize();
  void SetNativeSize();

  Type type = Type::Simple;
  bool preserveAspect = false;  // fit the sprite inside the rectangle, centred, keeping its shape
  float borderScale = 1;        // sliced: border size in local units per sprite pixel
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;      // filled: the part shown, from the left or the bottom
  bool fillFromEnd = false;  // filled: from the right or the top instead

  void Draw(RenderContext& context) override;

 private:
  void Resolve();

  std::string spriteName_;
  Sprite sprite_;
  bool resolved_ = false;
};

}  // namespace engine
