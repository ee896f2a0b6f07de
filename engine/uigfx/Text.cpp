/*
 * Gathers the fields into a fresh TextStyle on each draw, so a changed field takes effect at the
 * next one.
 */
#include "engine/uigfx/Text.h"

#include "engine/assets/AssetStore.h"
#include "engine/scene/World.h"

namespace engine {

void Text::Draw(RenderContext& context) {
  if (text_.empty()) return;
  TextStyle style;
  // Without an asset store the style keeps its default font.
  if (AssetStore* assets = GetWorld().Service<AssetStore>()) style.font = assets->FontPath(bold);
  style.size = fontSize;
  style.color = color;
  style.alignment = alignment;
  style.wrap = wrap;
  style.shrinkToFit = shrinkToFit;
  style.outlineWidth = outlineWidth;
  style.outlineColor = outlineColor;
  style.shadowOffset = shadowOffset;
  style.shadowColor = shadowColor;
  context.DrawText(text_, style, context.ObjectQuad());
}

}  // namespace engine
