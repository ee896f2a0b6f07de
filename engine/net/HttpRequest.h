#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace engine {

struct HttpOptions {
  std::chrono::milliseconds connectTimeout{10'000};
  // Whole transfer, connection included: a server that drips bytes is cut off here.
  std::chrono::milliseconds totalTimeout{30'000};
  // A larger body fails the request; nothing of it is kept.
  std::size_t maxBytes = 8u * 1024u * 1024u;
  // Redirects are followed to http and https addresses only.
  long maxRedirects = 5;
};

// One GET, filled in by HttpClient::Poll between frames. Readers poll IsDone once per frame.
class HttpRequest {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  // Done, a 2xx status and the whole body received.
  bool Succeeded() const { return done_ && error_.empty(); }
  // The last HTTP status seen, 0 when no answer came.
  long Status() const { return status_; }
  // The bytes of the body as received; text bodies are their UTF-8 bytes. Empty unless Succeeded.
  const std::string& Body() const { return body_; }
  // Why the request failed; empty while running and on success.
  const std::string& Error() const { return error_; }

 private:
  friend class HttpClient;

  void Finish(long status, std::string error);

  std::string url_;
  std::string body_;
  std::string error_;
  long status_ = 0;
  bool done_ = false;
  bool overCap_ = false;
};

}  // namespace engine
