#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"
#include "game/progress/Singleton.h"
#include "game/flow/Callback.h"

namespace tessera {

// Downloads one address at a time, in request order, into a flat cache in the data directory where
// each file is named by the MD5 of its address; a later run finds it again without any index.
class AssetDownloader : public Singleton<AssetDownloader> {
  ENGINE_COMPONENT(AssetDownloader)

 public:
  // Decides whether a downloaded body may be cached; a refused body is dropped like a failed download.
  using BodyCheck = std::function<bool(std::string_view body)>;
  struct Task {
    std::string url;
    CallbackOf<std::string> callback;
    BodyCheck check;
  };

  std::deque<Task> taskList;
  bool isRunning = false;
  // Every download is held to these; cross-promotion pictures are well under the cap.
  engine::HttpOptions httpOptions = DefaultOptions();
  // What the cache may hold; past it, the pictures used longest ago go first.
  std::uintmax_t cacheCapBytes = 32u * 1024u * 1024u;

  // The callback gets the local path, and only on success.
  void StartDownload(std::string url, CallbackOf<std::string> callback, BodyCheck check = {});
  // The cache file of `url` when it exists, else the empty string; a file found counts as used now.
  std::string GetCachedAssetFilePath(const std::string& url);
  bool IsAssetCached(const std::string& url);

 protected:
  // Clears what a run that ended mid-write left behind under temporary names.
  void Awake() override;

 private:
  static engine::HttpOptions DefaultOptions();
  // Removes cache files, oldest use first, until the cache fits its cap; `keep` is never removed.
  void Prune(const std::string& keep);
  std::string LocalPath(const std::string& url);
  engine::Routine Download();
};

}  // namespace tessera
