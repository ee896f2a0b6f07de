// tessera-levelcheck FOLDER [--limit N]: checks the shipped level resources; exits 1 on any fault.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/levelkit/LevelCheck.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tessera-levelcheck FOLDER [--limit N]\n");
    return 2;
  }
  tessera::levelkit::CheckOptions options;
  // Only the exact pair after the folder is accepted; a lone folder passes both branches, and
  // anything else ends in the usage text.
  if (argc == 4 && std::string(argv[2]) == "--limit") {
    const std::string limit = argv[3];
    char* end = nullptr;
    options.countLimit = std::strtoull(limit.c_str(), &end, 10);
    // The digit test is needed because strtoull also takes leading blanks and a sign, and would
    // turn "-1" into a huge number. *end catches a tail such as the x in "12x".
    if (limit.empty() || limit[0] < '0' || limit[0] > '9' || *end != '\0' || options.countLimit == 0) {
      std::fprintf(stderr, "tessera-levelcheck: --limit '%s' is not a whole number from 1\n", limit.c_str());
      return 2;
    }
  } else if (argc != 2) {
    std::fprintf(stderr, "usage: tessera-levelcheck FOLDER [--limit N]\n");
    return 2;
  }
  const tessera::levelkit::CheckReport report = tessera::levelkit::CheckLevelFolder(argv[1], options);
  for (const std::string& line : report.summary) {
    std::printf("%s\n", line.c_str());
  }
  for (const std::string& error : report.errors) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
  }
  // Exit code 1 means faults in the levels, 2 a wrong command line.
  if (!report.Ok()) {
    std::fprintf(stderr, "%zu problems in %s\n", report.errors.size(), argv[1]);
    return 1;
  }
  std::printf("all levels in %s are fine\n", argv[1]);
  return 0;
}
