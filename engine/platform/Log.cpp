/*
 * Builds one logger from a console sink and an optional file sink, then makes it spdlog's default.
 */
#include "engine/platform/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <vector>

namespace engine {

void SetupLog(const LogOptions& options) {
  std::vector<spdlog::sink_ptr> sinks;
  sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  std::string fileError;
  if (options.file) {
    try {
      // The false means the file isn't truncated, so earlier runs' lines stay.
      sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(options.file->string(), false));
    } catch (const spdlog::spdlog_ex& e) {
      // Kept until the new logger is installed, so the report comes out in its format.
      fileError = e.what();
    }
  }
  auto logger = std::make_shared<spdlog::logger>("tessera", sinks.begin(), sinks.end());
  // %^ and %$ bound the coloured part, here the level.
  logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %^%l%$ %v");
  logger->set_level(options.debug ? spdlog::level::debug : spdlog::level::info);
  // Warnings and errors are the lines one reads after a crash; don't leave them in a buffer.
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
  if (!fileError.empty()) spdlog::error("Cannot open the log file '{}': {}", options.file->string(), fileError);
}

}  // namespace engine
