#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

class World;

// HTTP GETs of text and bytes on libcurl's multi interface, without threads: Poll moves every transfer
// on as far as it can without blocking, once per frame. Only http and https are spoken, also after a
// redirect; TLS peers are verified.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Provides the service and polls it on FramePhase::Input, so that a routine sees a finished download
  // in the frame it finished.
  static HttpClient& Install(World& world);

  // Starts the download; an address that is not http or https fails at once. Dropping every copy of
  // the request abandons the transfer at the next Poll.
  std::shared_ptr<const HttpRequest> Get(std::string url, HttpOptions options = {});
  void Poll();
  std::size_t InFlight() const { return transfers_.size(); }

 private:
  struct Transfer;

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
  void Complete(Transfer& transfer, int curlCode);
  void Remove(std::size_t index);

  void* multi_ = nullptr;  // CURLM*, kept out of the header
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
