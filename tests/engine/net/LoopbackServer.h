#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace engine::test {

// A real HTTP server on 127.0.0.1 and a free port, serving from its own thread until destroyed.
// Handlers are added with Server() before or after start; slow handlers should watch Stopping().
class LoopbackServer {
 public:
  LoopbackServer() {
    // One request per connection: no idle keep-alive holds up the shutdown.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no loopback port to listen on");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& Server() { return server_; }
  int Port() const { return port_; }
  std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  const std::atomic<bool>& Stopping() const { return stopping_; }

  // A body of `text` sent one byte every `interval`, without a length.
  void Drip(const std::string& path, std::string text, std::chrono::milliseconds interval) {
    server_.Get(path, [this, text, interval](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("text/plain", [this, text, interval](std::size_t offset,
                                                                                 httplib::DataSink& sink) {
        if (offset >= text.size()) {
          sink.done();
          return true;
        }
        for (auto waited = std::chrono::milliseconds(0); waited < interval; waited += std::chrono::milliseconds(10)) {
          if (stopping_) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return sink.write(text.data() + offset, 1);
      });
    });
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
};

// A loopback port that nobody listens on: bound, then released.
inline int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

}  // namespace engine::test
