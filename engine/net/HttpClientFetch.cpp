// The web build's HttpClient: the browser fetches (emscripten's fetch API), and Poll hands the results
// over between frames as libcurl's client does. The caps, timeouts and refusals are the same; redirects
// are the browser's own (it follows only http and https, and it sets its own limit).
#ifdef __EMSCRIPTEN__

#include <emscripten/fetch.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"

namespace engine {

struct HttpClient::Transfer {
  emscripten_fetch_t* fetch = nullptr;
  std::shared_ptr<HttpRequest> request;
  std::size_t maxBytes = 0;
  // Set by the browser's callbacks, read by Poll.
  bool finished = false;
  bool failed = false;
  unsigned short status = 0;
  std::string statusText;

  static void Done(emscripten_fetch_t* fetch, bool failed) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    if (!transfer || transfer->finished) return;
    transfer->finished = true;
    transfer->failed = failed;
    transfer->status = fetch->status;
    transfer->statusText = fetch->statusText;
  }
};

namespace {

bool HasWebScheme(const std::string& url) {
  std::string head = url.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

}  // namespace

// The fetch calls back with the transfer it was given; a transfer that is gone has closed its fetch.
std::size_t HttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  std::string& body = transfer.request->body_;
  if (body.size() + n > transfer.maxBytes) {
    transfer.request->overCap_ = true;
    return 0;
  }
  body.append(data, n);
  return n;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
  while (!transfers_.empty()) {
    transfers_.back()->request->Finish(0, "cancelled: the HTTP client shut down");
    Remove(transfers_.size() - 1);
  }
}

HttpClient& HttpClient::Install(World& world) {
  HttpClient* client = world.Provide(std::make_unique<HttpClient>());
  world.AddSystem(FramePhase::Input, [client](World&) { client->Poll(); });
  return *client;
}

std::shared_ptr<const HttpRequest> HttpClient::Get(std::string url, HttpOptions options) {
  auto request = std::make_shared<HttpRequest>(std::move(url));
  if (!HasWebScheme(request->url_)) {
    request->Finish(0, "only http and https addresses are fetched");
    spdlog::warn("HTTP GET {} refused: {}", request->url_, request->error_);
    return request;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->maxBytes = options.maxBytes;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // The browser has no separate connect timeout: the whole transfer's is the tighter of the two.
  attr.timeoutMSecs = static_cast<unsigned long>(std::max<long long>(options.totalTimeout.count(), 1));
  attr.userData = transfer.get();
  attr.onsuccess = [](emscripten_fetch_t* f) { Transfer::Done(f, false); };
  attr.onerror = [](emscripten_fetch_t* f) { Transfer::Done(f, true); };
  // Counted while it arrives, so that an endless body is cut off at the cap, not held whole.
  attr.onprogress = [](emscripten_fetch_t* f) {
    auto* t = static_cast<Transfer*>(f->userData);
    if (!t || t->finished) return;
    const unsigned long long seen = std::max<unsigned long long>(f->totalBytes, f->dataOffset + f->numBytes);
    if (seen > t->maxBytes) {
      t->request->overCap_ = true;
      t->finished = true;
      t->failed = true;
    }
  };
  transfer->fetch = emscripten_fetch(&attr, request->url_.c_str());
  if (!transfer->fetch) {
    request->Finish(0, "the HTTP transfer could not be started");
    spdlog::error("HTTP GET {}: {}", request->url_, request->error_);
    return request;
  }
  spdlog::debug("HTTP GET {}", request->url_);
  transfers_.push_back(std::move(transfer));
  return request;
}

void HttpClient::Poll() {
  for (std::size_t i = transfers_.size(); i-- > 0;) {
    Transfer& t = *transfers_[i];
    if (t.finished) {
      Complete(t, t.failed ? 1 : 0);
      Remove(i);
    } else if (t.request.use_count() == 1) {
      spdlog::debug("HTTP GET {} abandoned", t.request->url_);
      Remove(i);
    }
  }
}

void HttpClient::Complete(Transfer& transfer, int failed) {
  HttpRequest& request = *transfer.request;
  const long status = transfer.status;
  std::string error;
  if (request.overCap_) {
    error = "the body is larger than the cap of " + std::to_string(transfer.maxBytes) + " bytes";
  } else if (status == 0) {
    // The browser tells a page no more than this: refused, unreachable, timed out or not allowed (CORS).
    error = "no answer (network error, timeout, or the server does not allow this page)";
  } else if (status < 200 || status > 299) {
    error = "HTTP status " + std::to_string(status);
  } else if (failed) {
    error = transfer.statusText.empty() ? "the transfer failed" : transfer.statusText;
  } else {
    const emscripten_fetch_t* f = transfer.fetch;
    OnBody(const_cast<char*>(f->data), 1, static_cast<std::size_t>(f->numBytes), &transfer);
    if (request.overCap_) {
      error = "the body is larger than the cap of " + std::to_string(transfer.maxBytes) + " bytes";
      request.body_.clear();
    }
  }
  request.Finish(status, std::move(error));
  if (request.Succeeded()) {
    spdlog::debug("HTTP GET {}: {} bytes", request.url_, request.body_.size());
  } else {
    spdlog::warn("HTTP GET {} failed: {}", request.url_, request.error_);
  }
}

void HttpClient::Remove(std::size_t index) {
  Transfer& t = *transfers_[index];
  if (t.fetch) {
    t.fetch->userData = nullptr;  // a late callback finds nothing to fill in
    emscripten_fetch_close(t.fetch);
  }
  transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
