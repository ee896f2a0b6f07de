// What a test driving the page asks the game: where a point of the 720 x 1280 canvas lies on the page,
// and how each piece of the open level is carried home (where to press it, where to let it go). The
// browser test plays those moves by touch, as a player would.

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/driver/BrowserLoop.h"
#include "engine/driver/Runtime.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"
#include "game/app/PlayMoves.h"
#include "game/app/UIControl.h"
#include "game/puzzle/UIBlockContainer.h"
#include "game/ui/UIGame.h"

namespace {

char* Copy(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Requests a test started through the game's own HTTP client, by number.
std::map<int, std::shared_ptr<const engine::HttpRequest>> requests;
int nextRequest = 1;

}  // namespace

extern "C" {

// Canvas coordinates (top-left origin, y down) to the canvas's pixels as JSON [x, y]; the page divides
// by its pixel ratio. The caller frees the text.
EMSCRIPTEN_KEEPALIVE char* tessera_canvas_to_screen(double x, double y) {
  engine::World* world = engine::BrowserWorld();
  if (!world) return Copy("null");
  const engine::ScriptPlayer player(*world);
  const engine::Vec2 at = player.CanvasToScreen({static_cast<float>(x), static_cast<float>(y)});
  return Copy(nlohmann::json::array({at.x, at.y}).dump());
}

// The open level's pieces: [{"id", "grip": [x, y], "drop": [x, y]}] in canvas coordinates, each the
// press that picks the piece up and the release that sets it on its own cells. Null when no level is open.
EMSCRIPTEN_KEEPALIVE char* tessera_plan_moves() {
  engine::World* world = engine::BrowserWorld();
  tessera::UIControl* control = world ? tessera::UIControl::gUIControl(*world) : nullptr;
  tessera::UIGame* game = control ? control->uigame.get() : nullptr;
  if (!game || !game->Object().ActiveInHierarchy()) return Copy("null");
  nlohmann::json moves = nlohmann::json::array();
  for (const tessera::UIBlockContainer* piece : game->blockContainerList) {
    const auto& groups = game->blockCombinationInBoardList;
    if (piece->id < 1 || static_cast<std::size_t>(piece->id) > groups.size() || piece->uiBlocksList.empty()) continue;
    const auto& home = groups[static_cast<std::size_t>(piece->id - 1)];
    const auto grip = tessera::PlayMoves::GripPoint(*world, *piece);
    if (home.empty() || !grip) continue;
    const engine::Vec2 drop = tessera::PlayMoves::DropPoint(*piece, *piece->uiBlocksList.front(), *home.front());
    moves.push_back({{"id", piece->id}, {"grip", {grip->x, grip->y}}, {"drop", {drop.x, drop.y}}});
  }
  return Copy(moves.dump());
}

// Starts a GET through the game's HTTP client with the given cap and timeout; returns its number, or 0
// without a client. The frames poll it as they poll the game's own requests.
EMSCRIPTEN_KEEPALIVE int tessera_http_get(const char* url, double maxBytes, double timeoutMs) {
  engine::World* world = engine::BrowserWorld();
  engine::HttpClient* http = world ? world->Service<engine::HttpClient>() : nullptr;
  if (!http) return 0;
  engine::HttpOptions options;
  options.maxBytes = static_cast<std::size_t>(maxBytes);
  options.totalTimeout = std::chrono::milliseconds(static_cast<long long>(timeoutMs));
  const int id = nextRequest++;
  requests[id] = http->Get(url, options);
  return id;
}

// The request as JSON: {"done", "ok", "status", "error", "bytes"}; null for an unknown number.
EMSCRIPTEN_KEEPALIVE char* tessera_http_result(int id) {
  const auto it = requests.find(id);
  if (it == requests.end()) return Copy("null");
  const engine::HttpRequest& r = *it->second;
  return Copy(nlohmann::json{{"done", r.IsDone()},
                             {"ok", r.Succeeded()},
                             {"status", r.Status()},
                             {"error", r.Error()},
                             {"bytes", r.Body().size()}}
                  .dump());
}
}
