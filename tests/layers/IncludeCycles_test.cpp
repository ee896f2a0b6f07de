#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A unit is a header with its source ("game/ui/UIHome"); it depends on every unit it includes.
using Graph = std::map<std::string, std::set<std::string>>;

Graph GameUnits(const fs::path& root) {
  Graph graph;
  for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
    const fs::path& path = entry.path();
    if (path.extension() != ".h" && path.extension() != ".cpp") continue;
    std::string unit = fs::relative(path, root).replace_extension().generic_string();
    auto& edges = graph[unit];
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find("#include \"game/");
      if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
      const std::size_t begin = at + 10;
      const std::size_t end = line.find('"', begin);
      if (end == std::string::npos) continue;
      std::string target = fs::path(line.substr(begin, end - begin)).replace_extension().generic_string();
      if (target != unit) edges.insert(std::move(target));
    }
  }
  return graph;
}

// The strongly connected parts of the graph with more than one unit (Tarjan).
std::vector<std::vector<std::string>> Cycles(const Graph& graph) {
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::vector<std::string>> cycles;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    if (auto it = graph.find(v); it != graph.end()) {
      for (const std::string& w : it->second) {
        if (!graph.count(w)) continue;
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (onStack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
    }
    if (low[v] != index[v]) return;
    std::vector<std::string> part;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      part.push_back(w);
    } while (w != v);
    if (part.size() > 1) cycles.push_back(part);
  };
  for (const auto& [unit, _] : graph) {
    if (!index.count(unit)) visit(unit);
  }
  return cycles;
}

TEST(Layers, TheCycleFinderFindsAPlantedCycle) {
  const Graph planted = {{"game/ui/A", {"game/ui/B"}}, {"game/ui/B", {"game/ui/C"}}, {"game/ui/C", {"game/ui/A"}},
                         {"game/ui/D", {"game/ui/A"}}};
  const auto cycles = Cycles(planted);
  ASSERT_EQ(cycles.size(), 1u);
  EXPECT_EQ(cycles.front().size(), 3u);
}

// Screens open one another through the navigator: no two units of the game include each other, even
// through others, so each can be read, built and tested on its own.
TEST(Layers, NoGameUnitsIncludeOneAnotherInACircle) {
  for (const auto& cycle : Cycles(GameUnits(TESSERA_SOURCE_DIR))) {
    std::string units;
    for (const std::string& u : cycle) units += " " + u;
    ADD_FAILURE() << "a cycle of " << cycle.size() << " units:" << units;
  }
}

}  // namespace
