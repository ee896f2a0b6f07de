/*
 * Finds game data below one root folder and turns it into texts, pictures, atlases and font paths.
 * Lookups by asset name go through Resolve, which refuses paths that leave the root, and file
 * contents come in through ReadAsset, which caps their size before allocating. Atlases and
 * pictures found by asset path are cached by the name they were asked for, so repeated calls share
 * one object; atlas failures are remembered too. Misses end in an empty result rather than an
 * exception, so callers must check what they get.
 */
#include "engine/assets/AssetStore.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "engine/assets/AtlasIndex.h"

#ifndef TESSERA_BUILD_ASSETS_DIR
#define TESSERA_BUILD_ASSETS_DIR ""
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileScheme = "file://";

// Asset paths are relative and stay below the root.
bool SafeRelative(std::string_view path) {
  // Joining an absolute path to the root with the / operator would discard the root, so a leading
  // slash of either kind is refused.
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  const fs::path p{std::string(path)};
  for (const auto& part : p) {
    // Whole components are compared: "a/../b" is refused although it would stay inside the root,
    // while a name such as "1..2" passes.
    if (part == "..") return false;
  }
  return !p.has_root_name();
}

}  // namespace

std::optional<std::string> AssetStore::ReadAsset(const fs::path& file) {
  // Asset files are small; anything larger is a mistake and must not take the memory with it.
  std::error_code ec;
  // The size is checked before the buffer is allocated, and the error_code overloads report a
  // missing file without throwing.
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || !fs::is_regular_file(file, ec) || size > kMaxAssetBytes) {
    spdlog::error("asset {} is not a readable file of at most {} bytes", file.string(), kMaxAssetBytes);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // Keeps just the bytes that arrived, in case the file became shorter after it was measured. An
  // empty file gives an empty string, not nullopt.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

namespace {

std::shared_ptr<Picture> LoadPictureFile(const fs::path& file) {
  const std::optional<std::string> bytes = AssetStore::ReadAsset(file);
  if (!bytes) return nullptr;
  auto picture = Picture::Decode(*bytes, "picture " + file.string());
  if (!picture) spdlog::error("picture {} could not be loaded", file.string());
  return picture;
}

}  // namespace

Atlas::Atlas(std::string name, std::shared_ptr<Picture> picture, std::vector<Sprite> sprites)
    : name_(std::move(name)), picture_(std::move(picture)), sprites_(std::move(sprites)) {
  for (std::size_t i = 0; i < sprites_.size(); ++i) index_.emplace(sprites_[i].name, i);  // first of a name wins
}

// The pointer leads into the atlas's own sprite list and is valid as long as the atlas lives.
const Sprite* Atlas::Find(std::string_view spriteName) const {
  auto it = index_.find(spriteName);
  return it == index_.end() ? nullptr : &sprites_[it->second];
}

// A missing folder is only logged; the store is still built, and its later lookups come back
// empty.
AssetStore::AssetStore(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) spdlog::error("assets folder {} does not exist", root_.string());
}

fs::path AssetStore::Locate(int argc, const char* const* argv) {
  for (int i = 1; argv && i + 1 < argc; ++i) {
    // The loop bound guarantees a following argument, so "--assets" as the last argument is
    // ignored.
    if (std::string_view(argv[i]) == "--assets") return argv[i + 1];
  }
  if (const char* env = std::getenv("TESSERA_ASSETS"); env && *env) return env;
  std::error_code ec;
  if (char* base = SDL_GetBasePath()) {
    fs::path dir = fs::path(base).parent_path();  // drop the trailing separator
    SDL_free(base);
    // Looks in the program's own folder and up to five levels above it.
    for (int up = 0; up < 6 && !dir.empty(); ++up) {
      // Only a real assets folder: it holds the atlas.
      if (fs::is_directory(dir / "assets" / "atlas", ec)) return dir / "assets";
      // The parent of a filesystem root is the root itself, so the climb stops there.
      if (dir == dir.parent_path()) break;
      dir = dir.parent_path();
    }
  }
  return TESSERA_BUILD_ASSETS_DIR;
}

std::optional<fs::path> AssetStore::Resolve(std::string_view path,
                                            std::initializer_list<std::string_view> extensions) const {
  if (!SafeRelative(path)) return std::nullopt;
  std::error_code ec;
  for (std::string_view ext : extensions) {
    // The extension is appended, not replaced: "Level/1.Beginner" with ".txt" becomes
    // "Level/1.Beginner.txt", where replace_extension would lose ".Beginner". The first extension
    // that names a regular file wins, so their order is the preference.
    fs::path file = root_ / (std::string(path) + std::string(ext));
    if (fs::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

std::optional<std::string> AssetStore::LoadText(std::string_view path) const {
  if (auto file = Resolve(path, {"", ".txt"})) {
    if (auto text = ReadAsset(*file)) return text;
  }
  spdlog::error("text resource \"{}\" not found under {}", path, root_.string());
  return std::nullopt;
}

const Atlas* AssetStore::GetAtlas(std::string_view name) {
  if (auto it = atlases_.find(name); it != atlases_.end()) return it->second.get();
  // A failed atlas is not tried again by this store, which keeps a lookup in every frame from
  // reading the disk and logging each time.
  if (std::find(failedAtlases_.begin(), failedAtlases_.end(), name) != failedAtlases_.end()) return nullptr;
  auto fail = [&](const std::string& why) -> const Atlas* {
    spdlog::error("atlas \"{}\": {}", name, why);
    failedAtlases_.emplace_back(name);
    return nullptr;
  };
  const std::string base = "atlas/" + std::string(name);
  auto pictureFile = Resolve(base, {".png"});
  auto indexFile = Resolve(base, {".json"});
  // The PNG must exist even when the runs file would be used, since it is the fallback.
  if (!pictureFile || !indexFile) return fail("picture or index missing under " + (root_ / "atlas").string());
  // The same pixels as runs (tools/atlasgen writes both) load at the speed of a copy; the PNG is the
  // fallback when they are missing or broken.
  std::shared_ptr<Picture> picture;
  if (auto runsFile = Resolve(base, {".runs"})) {
    picture = LoadPictureFile(*runsFile);
    if (!picture) spdlog::warn("atlas \"{}\": using {} instead", name, pictureFile->string());
  }
  if (!picture) picture = LoadPictureFile(*pictureFile);
  if (!picture) return fail("picture unreadable");
  auto text = ReadAsset(*indexFile);
  if (!text) return fail("index " + indexFile->string() + " cannot be read or is too large");
  std::string error;
  // The picture is loaded first because its dimensions bound the rectangles the index may contain.
  std::optional<AtlasIndex> index =
      AtlasIndex::Parse(*text, picture->Width(), picture->Height(), indexFile->string(), error);
  if (!index) return fail(error);
  for (const std::string& warning : index->warnings) spdlog::warn("atlas \"{}\": {}", name, warning);
  std::vector<Sprite> sprites = std::move(index->sprites);
  // Each sprite shares ownership of the picture, so a copied sprite keeps the pixels alive.
  for (Sprite& s : sprites) s.picture = picture;
  auto atlas = std::make_unique<Atlas>(std::string(name), picture, std::move(sprites));
  spdlog::debug("atlas \"{}\" loaded: {} sprites", name, atlas->Sprites().size());
  return atlases_.emplace(std::string(name), std::move(atlas)).first->second.get();
}

const Sprite* AssetStore::FindSprite(std::string_view atlasName, std::string_view sprite) {
  const Atlas* atlas = GetAtlas(atlasName);
  if (!atlas) return nullptr;
  const Sprite* s = atlas->Find(sprite);
  if (!s) spdlog::warn("atlas \"{}\" has no sprite \"{}\"", atlasName, sprite);
  return s;
}

std::shared_ptr<Picture> AssetStore::LoadPicture(std::string_view path) {
  if (path.starts_with(kFileScheme)) {
    // file:///abs/path keeps its leading slash.
    const fs::path file{std::string(path.substr(kFileScheme.size()))};
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      spdlog::error("local picture {} not found", file.string());
      return nullptr;
    }
    return LoadPictureFile(file);
  }
  // The key is the path as asked, so "a" and "a.png" are cached apart even if they lead to one
  // file. Failures are not kept, and a later call tries again.
  if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
  auto file = Resolve(path, {".png", ".jpg", ""});
  if (!file) {
    spdlog::error("picture \"{}\" not found under {}", path, root_.string());
    return nullptr;
  }
  auto picture = LoadPictureFile(*file);
  if (picture) pictures_.emplace(std::string(path), picture);
  return picture;
}

fs::path AssetStore::FontPath(bool bold) const {
  std::optional<fs::path>& cached = fonts_[bold ? 1 : 0];
  // The result is kept per weight even when no font was found, so the search and its log message
  // happen once.
  if (!cached) cached = FindFont(bold);
  return *cached;
}

fs::path AssetStore::FindFont(bool bold) const {
  // The build copies the system's font in under these names.
  const char* name = bold ? "UI-Bold.ttf" : "UI-Regular.ttf";
  std::error_code ec;
  if (fs::path file = root_ / "fonts" / name; fs::is_regular_file(file, ec)) return file;
  const fs::path system[] = {
      bold ? "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf"
           : "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
      bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };
  for (const auto& file : system) {
    if (fs::is_regular_file(file, ec)) {
      spdlog::warn("font {} missing from {}; using {}", name, (root_ / "fonts").string(), file.string());
      return file;
    }
  }
  spdlog::error("no font found: {} is missing from {}", name, (root_ / "fonts").string());
  return {};
}

}  // namespace engine
