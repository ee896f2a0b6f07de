#include "game/ads/AssetDownloader.h"

#include <spdlog/spdlog.h>

#include <filesystem>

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

void AssetDownloader::Awake() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Utils::GetDataPath(GetWorld()), ec)) {
    if (entry.path().filename().string().find(Utils::kPartialMark) != std::string::npos) {
      spdlog::info("AssetDownloader: removing the unfinished {}", entry.path().string());
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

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
  return Utils::isFileExists(path) ? path : std::string();
}

bool AssetDownloader::IsAssetCached(const std::string& url) { return Utils::isFileExists(LocalPath(url)); }

engine::Routine AssetDownloader::Download() {
  while (!taskList.empty()) {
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
    if (task.callback) task.callback(path);
  }
  isRunning = false;
}

}  // namespace tessera
