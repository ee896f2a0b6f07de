// The desktop and headless client; the web build fetches through the browser (HttpClientFetch.cpp).
#ifndef __EMSCRIPTEN__
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/scene/World.h"

namespace engine {

// Curl holds raw pointers into this struct for the body, the error text and the way back from a
// handle. Keeping each one behind a unique_ptr lets transfers_ grow or shift without moving it.
struct HttpClient::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<HttpRequest> request;
  std::size_t maxBytes = 0;
  char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

bool HasWebScheme(const std::string& url) {
  std::string head = url.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

}  // namespace

// Curl calls this from within curl_multi_perform, so the body grows only during Poll.
std::size_t HttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  std::string& body = transfer.request->body_;
  // Tested before appending, so the body never exceeds the cap but may reach it: with a cap of 10
  // and 8 bytes held, 2 more are taken and 3 abort.
  if (body.size() + n > transfer.maxBytes) {
    transfer.request->overCap_ = true;
    return 0;  // any short count aborts the transfer
  }
  body.append(data, n);
  return n;
}

HttpClient::HttpClient() {
  static std::once_flag once;
  // Curl's global setup is per process, so several clients share one call.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  while (!transfers_.empty()) {
    // A caller may still hold the request, and without this it would wait for IsDone forever.
    transfers_.back()->request->Finish(0, "cancelled: the HTTP client shut down");
    Remove(transfers_.size() - 1);
  }
  // Comes after the loop, since every easy handle has to leave the multi handle first.
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Install(World& world) {
  HttpClient* client = world.Provide(std::make_unique<HttpClient>());
  world.AddSystem(FramePhase::Input, [client](World&) { client->Poll(); });
  return *client;
}

std::shared_ptr<const HttpRequest> HttpClient::Get(std::string url, HttpOptions options) {
  auto request = std::make_shared<HttpRequest>(std::move(url));
  if (!HasWebScheme(request->url_)) {
    // The refusal comes back as a request that is already done, so callers handle it like any
    // other failure, and it never enters transfers_.
    request->Finish(0, "only http and https addresses are fetched");
    spdlog::warn("HTTP GET {} refused: {}", request->url_, request->error_);
    return request;
  }
  auto transfer = std::make_unique<Transfer>();
  // This second owner is what Poll counts on: once callers drop theirs, use_count falls to 1.
  transfer->request = request;
  transfer->maxBytes = options.maxBytes;
  CURL* easy = curl_easy_init();
  transfer->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirect targets have their own protocol list, so a server cannot lead the client to another
  // scheme such as file.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
  // Refuses early when the server announces the length; OnBody counts the rest.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  // Keeps curl from using signals for its timeouts, which would affect the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tessera/0.1");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  // Poll reads this pointer back to find the transfer that a finished handle belongs to.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    // The handle never joined the multi handle or transfers_, so it is freed here and not through
    // Remove.
    curl_easy_cleanup(easy);
    request->Finish(0, "the HTTP transfer could not be started");
    spdlog::error("HTTP GET {}: {}", request->url_, request->error_);
    return request;
  }
  spdlog::debug("HTTP GET {}", request->url_);
  transfers_.push_back(std::move(transfer));
  return request;
}

void HttpClient::Poll() {
  if (transfers_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* done = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
    const auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t.get() == done; });
    if (it == transfers_.end()) continue;
    // Complete must run before Remove: it still reads the handle and the transfer, and the message
    // itself is invalid once the handle leaves the multi handle.
    Complete(**it, message->data.result);
    Remove(static_cast<std::size_t>(it - transfers_.begin()));
  }
  // Nobody is waiting for these any more.
  for (std::size_t i = transfers_.size(); i-- > 0;) {
    // A count of 1 means that only the transfer still holds the request. Walking from the back
    // keeps the remaining indices valid after an erase.
    if (transfers_[i]->request.use_count() == 1) {
      spdlog::debug("HTTP GET {} abandoned", transfers_[i]->request->url_);
      Remove(i);
    }
  }
}

// Picks one error text, most specific cause first, and leaves it empty on success, which is what
// Succeeded tests.
void HttpClient::Complete(Transfer& transfer, int curlCode) {
  HttpRequest& request = *transfer.request;
  long status = 0;
  // Stays 0 when no response arrived.
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  std::string error;
  // Tested first because the abort in OnBody reaches here as a plain write error, which would hide
  // the real reason.
  if (request.overCap_ || curlCode == CURLE_FILESIZE_EXCEEDED) {
    error = "the body is larger than the cap of " + std::to_string(transfer.maxBytes) + " bytes";
  } else if (curlCode != CURLE_OK) {
    // The buffer holds details of this transfer; the generic text for the code stands in when curl
    // wrote none.
    error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  } else if (status < 200 || status > 299) {
    // Curl reports a 404 as a successful transfer, so the status is judged here, and Finish then
    // drops the error page's body.
    error = "HTTP status " + std::to_string(status);
  }
  request.Finish(status, std::move(error));
  if (request.Succeeded()) {
    spdlog::debug("HTTP GET {}: {} bytes", request.url_, request.body_.size());
  } else {
    spdlog::warn("HTTP GET {} failed: {}", request.url_, request.error_);
  }
}

void HttpClient::Remove(std::size_t index) {
  CURL* easy = transfers_[index]->easy;
  // The order matters: the handle leaves the multi handle, then is freed, and only then does the
  // erase destroy the transfer it points into.
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
  curl_easy_cleanup(easy);
  transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
