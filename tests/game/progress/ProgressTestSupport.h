#pragma once

// Helpers for the progress tests: a log capture, and running one test of this binary in a new process.

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace tessera::test {

struct LogLine {
  spdlog::level::level_enum level;
  std::string text;
};

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<LogLine> lines;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}
};

// Sends the default logger's lines to memory while it lives.
class LogCapture {
 public:
  LogCapture() : _sink(std::make_shared<CaptureSink>()), _previous(spdlog::default_logger()) {
    auto logger = std::make_shared<spdlog::logger>("capture", _sink);
    logger->set_level(spdlog::level::debug);
    spdlog::set_default_logger(logger);
  }
  ~LogCapture() { spdlog::set_default_logger(_previous); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return _sink->lines; }
  std::size_t Count(spdlog::level::level_enum level, const std::string& part) const {
    return static_cast<std::size_t>(std::count_if(_sink->lines.begin(), _sink->lines.end(), [&](const LogLine& l) {
      return l.level == level && l.text.find(part) != std::string::npos;
    }));
  }
  std::size_t Count(const std::string& part) const {
    return static_cast<std::size_t>(std::count_if(_sink->lines.begin(), _sink->lines.end(), [&](const LogLine& l) {
      return l.text.find(part) != std::string::npos;
    }));
  }
  void Clear() { _sink->lines.clear(); }

 private:
  std::shared_ptr<CaptureSink> _sink;
  std::shared_ptr<spdlog::logger> _previous;
};

// Runs the test `fullName` ("Suite.Name") of this binary as a new process with one more environment
// variable; returns its exit status (0 when the test passed).
inline int RunTestInNewProcess(const std::string& fullName, const std::string& envName, const std::string& envValue) {
  const std::string filter = "--gtest_filter=" + fullName;
  const std::string extra = envName + "=" + envValue;
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  env.push_back(const_cast<char*>(extra.c_str()));
  env.push_back(nullptr);
  char self[] = "/proc/self/exe";
  std::vector<char*> argv = {self, const_cast<char*>(filter.c_str()), nullptr};
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    execve(self, argv.data(), env.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace tessera::test
