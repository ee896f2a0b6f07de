/*
 * Runs the HTTP client against a real server on the loopback address, plus some addresses that
 * cannot work. Get returns a shared handle at once, and the transfer moves on as the client is
 * polled, either directly through Await or by a world's frame step. A test keeps the handle, polls
 * until the request is done, then reads its status, body or error. The later tests cover the ways
 * a transfer ends early: limits, refused addresses, a dropped handle and the client's own
 * destruction.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/scene/World.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/render/LogCapture.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Polls as a frame loop would, every few milliseconds, until the request is done or `limit` passed.
std::chrono::milliseconds Await(HttpClient& client, const HttpRequest& request, std::chrono::milliseconds limit = 10s) {
  const auto start = std::chrono::steady_clock::now();
  // Running into the limit simply ends the loop, so callers still have to check whether the
  // request is done.
  while (!request.IsDone() && std::chrono::steady_clock::now() - start < limit) {
    client.Poll();
    std::this_thread::sleep_for(2ms);
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    server.Server().Get("/text",
                        [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
    server.Server().Get("/bytes", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(bytes, "application/octet-stream");
    });
    server.Server().Get("/hop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/text"); });
  }

  // The length is given because the data holds zero bytes: as a plain C string it would end after
  // 8 of its 12 bytes. It is declared before the server, and so destroyed after it, because a
  // handler reads it from the server's side.
  const std::string bytes{"\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12};
  test::LoopbackServer server;
  HttpClient client;
};

TEST_F(HttpClientTest, FetchesTextAndBytesAndFollowsWebRedirects) {
  struct Case {
    std::string path;
    std::string body;
  };
  for (const Case& c : {Case{"/text", "hello"}, Case{"/bytes", bytes}, Case{"/hop", "hello"}}) {
    SCOPED_TRACE(c.path);
    auto request = client.Get(server.Url(c.path));
    Await(client, *request);
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Body(), c.body);
  }
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, WorldPollsTheClientOnceAFrame) {
  World world(1);
  HttpClient& installed = HttpClient::Install(world);
  ASSERT_EQ(world.Service<HttpClient>(), &installed);
  auto request = installed.Get(server.Url("/text"));
  // Nothing here calls Poll: the request can finish only if stepping the world polls the installed
  // client.
  for (int frame = 0; frame < 5000 && !request->IsDone(); ++frame) {
    world.Step(1.0 / 60);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(request->Body(), "hello");
}

// Every way a server or an address can go wrong ends the request with a reason, in its own time.
TEST_F(HttpClientTest, HostileServersAndAddressesFailWithAReason) {
  const std::string big(64 * 1024, 'x');
  server.Server().Get("/big", [&](const httplib::Request&, httplib::Response& r) { r.set_content(big, "text/plain"); });
  // Sent in chunks, so no length is announced and the cap has to act on the bytes as they arrive.
  // The 65536 bytes divide evenly into 16 writes of 4096, so no write reads past the end of `big`.
  server.Server().Get("/big-unannounced", [&](const httplib::Request&, httplib::Response& r) {
    r.set_chunked_content_provider("text/plain", [&](std::size_t offset, httplib::DataSink& sink) {
      if (offset >= big.size()) {
        sink.done();
        return true;
      }
      return sink.write(big.data() + offset, 4096);
    });
  });
  server.Drip("/drip", std::string(100, 'd'), 1000ms);
  server.Server().Get("/to-file",
                      [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
  server.Server().Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });

  HttpOptions tight;
  tight.maxBytes = 1000;
  tight.connectTimeout = 1000ms;
  // The drip sends a byte each second, 100 seconds in all, so the connection is never idle for
  // long and it takes a limit on the whole transfer to end it.
  tight.totalTimeout = 1500ms;
  struct Case {
    std::string url;
    std::string reason;  // part of the error and of the warning line
    // The status of the last response received, even when the request then fails: 200 for a body
    // over the cap, 302 for a refused redirect, 0 when no server answered.
    long status;
  };
  const Case cases[] = {
      {server.Url("/big"), "larger than the cap of 1000 bytes", 200},
      {server.Url("/big-unannounced"), "larger than the cap of 1000 bytes", 200},
      {server.Url("/drip"), "timed out", 200},
      {server.Url("/to-file"), "file", 302},
      {server.Url("/missing"), "HTTP status 404", 404},
      {"http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/", "connect", 0},
      {"file:///etc/passwd", "only http and https", 0},
      {"ftp://127.0.0.1/", "only http and https", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    testing::LogCapture log;
    auto request = client.Get(c.url, tight);
    const auto took = Await(client, *request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_NE(request->Error().find(c.reason), std::string::npos) << request->Error();
    EXPECT_EQ(request->Status(), c.status);
    EXPECT_TRUE(request->Body().empty());
    EXPECT_TRUE(log.Has("warning", c.url)) << "no warning names the address";
    // Allows a second beyond the total limit for slow machines, 2500 ms in all.
    EXPECT_LT(took, tight.totalTimeout + 1000ms);
  }
}

TEST_F(HttpClientTest, DroppedRequestIsAbandoned) {
  server.Drip("/drip", std::string(100, 'd'), 1000ms);
  auto kept = client.Get(server.Url("/drip"));
  // The returned handle is dropped on the spot, so the next Poll should leave only `kept` in
  // flight.
  client.Get(server.Url("/drip"));
  client.Poll();
  EXPECT_EQ(client.InFlight(), 1u);
  kept.reset();
  client.Poll();
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, ShutdownFinishesWhatIsStillRunning) {
  server.Drip("/drip", std::string(100, 'd'), 1000ms);
  // Declared outside the block so that the handle outlives the client and can show what the
  // client's destruction did to the request.
  std::shared_ptr<const HttpRequest> request;
  {
    HttpClient shortLived;
    request = shortLived.Get(server.Url("/drip"));
    shortLived.Poll();
  }
  EXPECT_TRUE(request->IsDone());
  EXPECT_FALSE(request->Succeeded());
  EXPECT_NE(request->Error().find("cancelled"), std::string::npos);
}

}  // namespace
}  // namespace engine
