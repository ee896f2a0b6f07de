#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "tests/engine/net/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;

// One frame's Poll while 20 downloads are in flight: the server answers with a header at once and then a
// byte every 100 ms, so every transfer is connected and receiving for the whole measurement.
void BM_PollTwentyTransfers(benchmark::State& state) {
  engine::test::LoopbackServer server;
  server.Server().new_task_queue = [] { return new httplib::ThreadPool(24); };
  server.Drip("/drip", std::string(100000, 'd'), 100ms);
  engine::HttpClient client;
  std::vector<std::shared_ptr<const engine::HttpRequest>> requests;
  engine::HttpOptions options;
  options.totalTimeout = 600s;
  for (int i = 0; i < 20; ++i) requests.push_back(client.Get(server.Url("/drip"), options));
  // Let every connection open before measuring.
  for (int i = 0; i < 200; ++i) {
    client.Poll();
    std::this_thread::sleep_for(5ms);
  }
  for (auto _ : state) {
    client.Poll();
  }
  for (const auto& r : requests) {
    if (r->IsDone()) state.SkipWithError(("a transfer ended early: " + r->Error()).c_str());
  }
  state.counters["in_flight"] = static_cast<double>(client.InFlight());
}
BENCHMARK(BM_PollTwentyTransfers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
