/*
 * Fetches queued addresses one after another and keeps the bodies as files in the data folder,
 * within a size cap. StartDownload queues a task and starts the Download routine if none is
 * running; the routine checks, stores and prunes before it hands out the path. File times serve as
 * the record of last use, so GetCachedAssetFilePath refreshes them and Prune sorts by them.
 */
#include "game/ads/AssetDownloader.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/net/HttpClient.h"
#include "game/ads/Utils.h"

namespace tessera {

engine::HttpOptions AssetDownloader::DefaultOptions() {
  engine::HttpOptions options;
  options.maxBytes = 4u * 1024u * 1024u;
  options.connectTimeout = std::chrono::seconds(10);
  options.totalTimeout = std::chrono::seconds(60);
  return options;
}

namespace {

// Cache files are named by the 32 hex digits of an MD5; nothing else in the data folder is.
bool IsCacheFile(const std::filesystem::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  std::error_code ec;
  return name.size() == 32 && name.find_first_not_of("0123456789abcdef") == std::string::npos &&
         entry.is_regular_file(ec);
}

}  // namespace

// If the folder cannot be read, the error code makes the loop empty instead of throwing.
void AssetDownloader::Awake() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Utils::GetDataPath(GetWorld()), ec)) {
    if (entry.path().filename().string().find(Utils::kPartialMark) != std::string::npos) {
      spdlog::info("AssetDownloader: removing the unfinished {}", entry.path().string());
      std::filesystem::remove(entry.path(), ec);
    }
  }
  Prune({});
}

// Adds up the cache files first, then deletes from the oldest until the total fits. With a cap of
// 32 MiB and files of 10, 12 and 14 MiB, the total is 36; removing the oldest, of 10, leaves 26
// and ends the loop. Equal times are ordered by path, so the choice is repeatable.
void AssetDownloader::Prune(const std::string& keep) {
  struct Cached {
    std::filesystem::file_time_type used;
    std::uintmax_t bytes;
    std::filesystem::path path;
  };
  std::vector<Cached> cached;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Utils::GetDataPath(GetWorld()), ec)) {
    if (!IsCacheFile(entry)) continue;
    std::error_code statError;
    const std::uintmax_t bytes = entry.file_size(statError);
    const auto used = entry.last_write_time(statError);
    if (statError) continue;
    cached.push_back({used, bytes, entry.path()});
    total += bytes;
  }
  if (total <= cacheCapBytes) return;
  std::sort(cached.begin(), cached.end(),
            [](const Cached& a, const Cached& b) { return a.used != b.used ? a.used < b.used : a.path < b.path; });
  for (const Cached& c : cached) {
    if (total <= cacheCapBytes) break;
    if (c.path.string() == keep) continue;
    // Only a file really removed lowers the total; if removal fails, the next oldest is tried.
    if (std::filesystem::remove(c.path, ec)) {
      total -= c.bytes;
      spdlog::info("AssetDownloader: the cache is over {} bytes; removed {}", cacheCapBytes, c.path.string());
    }
  }
}

// The cache is not consulted here, so an address already stored is downloaded again.
void AssetDownloader::StartDownload(std::string url, CallbackOf<std::string> callback, BodyCheck check) {
  taskList.push_back({std::move(url), std::move(callback), std::move(check)});
  if (!isRunning) {
    // Set first: the routine runs up to its first wait right here and clears the flag when it ends.
    isRunning = true;
    StartCoroutine(Download());
  }
}

std::string AssetDownloader::LocalPath(const std::string& url) {
  return Utils::GetDataPath(GetWorld()) + "/" + Utils::Md5Sum(url);
}

std::string AssetDownloader::GetCachedAssetFilePath(const std::string& url) {
  std::string path = LocalPath(url);
  if (!Utils::isFileExists(path)) return std::string();
  // The time of last use decides what a full cache gives up first.
  std::error_code ec;
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
  return path;
}

bool AssetDownloader::IsAssetCached(const std::string& url) { return Utils::isFileExists(LocalPath(url)); }

engine::Routine AssetDownloader::Download() {
  while (!taskList.empty()) {
    // Moved out and popped before the wait, since StartDownload may add to the queue while the
    // request runs.
    Task task = std::move(taskList.front());
    taskList.pop_front();
    auto* http = GetWorld().Service<engine::HttpClient>();
    if (!http) {
      spdlog::error("AssetDownloader: no HTTP service; {} is dropped", task.url);
      continue;
    }
    auto request = http->Get(task.url, httpOptions);
    while (!request->IsDone()) co_await engine::NextFrame{};
    spdlog::info("AssetDownloader {} error: {}", task.url, request->Error());
    if (!request->Succeeded()) continue;
    if (task.check && !task.check(request->Body())) {
      spdlog::warn("AssetDownloader: {} answered something unusable; nothing is cached", task.url);
      continue;
    }
    const std::string path = LocalPath(task.url);
    if (!Utils::CreateFile(path, request->Body())) continue;
    // Pruned before the callback, with the new file kept, so the path handed out still exists.
    Prune(path);
    if (task.callback) task.callback(path);
  }
  // No wait lies between finding the queue empty and clearing the flag, so a task cannot be added
  // in between and left without a routine.
  isRunning = false;
}

}  // namespace tessera
