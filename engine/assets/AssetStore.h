#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Picture.h"
#include "engine/render/Sprite.h"

namespace engine {

// A picture atlas: one picture and its sprites, in the order of its index.
class Atlas {
 public:
  Atlas(std::string name, std::shared_ptr<Picture> picture, std::vector<Sprite> sprites);

  const std::string& Name() const { return name_; }
  const std::vector<Sprite>& Sprites() const { return sprites_; }
  // Null when the atlas has no sprite of that name.
  const Sprite* Find(std::string_view spriteName) const;
  const std::shared_ptr<Picture>& GetPicture() const { return picture_; }

 private:
  std::string name_;
  std::shared_ptr<Picture> picture_;
  std::vector<Sprite> sprites_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

// Read-only game data under one assets directory, addressed by path without extension:
// texts ("Level/1.Beginner"), atlases ("UI" = atlas/UI.png + atlas/UI.json; atlas/UI.runs, the same
// pixels as runs, is read first when present), loose pictures
// ("Ads/ad_tip_hot", or "file:///abs/path.png" for a local file), sound files ("Sound/se_btnclick")
// and the font. Misses are logged and answered with nothing; pictures and atlases are kept once loaded.
class AssetStore {
 public:
  explicit AssetStore(std::filesystem::path root);

  // Where the assets are: `--assets DIR` among the arguments, else $TESSERA_ASSETS, else an
  // "assets" folder beside the program or in one of its parent folders (the build tree links one
  // there), else the build's own assets folder.
  static std::filesystem::path Locate(int argc = 0, const char* const* argv = nullptr);

  const std::filesystem::path& Root() const { return root_; }

  // The file for `path` trying each extension in turn (an empty one means the path as given);
  // nullopt when none exists. Paths that climb out of the root are refused.
  std::optional<std::filesystem::path> Resolve(std::string_view path,
                                               std::initializer_list<std::string_view> extensions) const;

  // A text resource, tried as given and with ".txt"; nullopt with an error logged when missing.
  std::optional<std::string> LoadText(std::string_view path) const;
  // The atlas by name; null with an error logged when its picture or index is missing or bad.
  const Atlas* GetAtlas(std::string_view name);
  // A sprite of an atlas; null with a warning logged when the atlas or the sprite is missing.
  const Sprite* FindSprite(std::string_view atlas, std::string_view sprite);
  // A loose picture by asset path or "file:///" address; null with an error logged when missing or bad.
  // Local files are read afresh every time (they are download results that may come and go).
  std::shared_ptr<Picture> LoadPicture(std::string_view path);

  // Every asset file is read through here: a file larger than kMaxAssetBytes (or one that cannot be read) is
  // not read at all, with an error logged, so that no asset can take the memory.
  static constexpr std::uintmax_t kMaxAssetBytes = 32u << 20;
  static std::optional<std::string> ReadAsset(const std::filesystem::path& file);

  // The UI font; bold when asked. Falls back to a system font, logged, when the copy is missing.
  std::filesystem::path FontPath(bool bold = false) const;

 private:
  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<Atlas>, std::less<>> atlases_;
  std::map<std::string, std::shared_ptr<Picture>, std::less<>> pictures_;
  std::vector<std::string> failedAtlases_;
  mutable std::optional<std::filesystem::path> fonts_[2];

  std::filesystem::path FindFont(bool bold) const;
};

}  // namespace engine
