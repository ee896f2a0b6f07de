#include "game/app/PlayMoves.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <memory>

#include "engine/driver/Runtime.h"
#include "engine/driver/ScriptVerbs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/app/UIControl.h"
#include "game/puzzle/PlayContext.h"
#include "game/puzzle/UIBlock.h"
#include "game/puzzle/UIBlockBoardControl.h"
#include "game/puzzle/UIBlockContainer.h"
#include "game/ui/UIGame.h"

namespace tessera {

namespace {

void Finger(engine::ScriptPlayer& player, engine::ScriptCommand::Kind kind, engine::Vec2 at) {
  engine::ScriptCommand c;
  c.kind = kind;
  c.at = at;
  player.Play(c);
}

// Moves in `frames` equal steps from `from` to `to`, one frame each.
void Slide(engine::ScriptPlayer& player, engine::Vec2 from, engine::Vec2 to, int frames) {
  for (int i = 1; i <= frames; ++i) {
    Finger(player, engine::ScriptCommand::Kind::Move, engine::Vec2::Lerp(from, to, float(i) / float(frames)));
  }
}

bool Int(const std::string& word, int& out) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}

UIGame* OpenGame(engine::World& world) {
  UIControl* control = UIControl::gUIControl(world);
  return control ? control->uigame : nullptr;
}

UIBlock* BoardCell(UIGame& game, int column, int row) {
  if (!game.mBlockBoardControl) return nullptr;
  const auto& columns = game.mBlockBoardControl->blockColumnList();
  if (column < 1 || column > int(columns.size()) || row < 1 || row > int(columns[std::size_t(column - 1)].size())) {
    return nullptr;
  }
  return columns[std::size_t(column - 1)][std::size_t(row - 1)];
}

}  // namespace

engine::Vec2 PlayMoves::ToCanvas(engine::Vec2 world) {
  const float k = engine::Camera::kCanvasUnitsPerWorldUnit;
  return {world.x * k + engine::Camera::kCanvasWidth / 2, engine::Camera::kCanvasHeight / 2 - world.y * k};
}

engine::Vec2 PlayMoves::ToCanvas(const engine::SceneObject& object) { return ToCanvas(object.WorldPosition()); }

std::optional<engine::Vec2> PlayMoves::GripPoint(engine::World& world, const UIBlockContainer& piece) {
  const engine::Physics* physics = world.Service<engine::Physics>();
  for (const UIBlock* cell : piece.uiBlocksList) {
    const engine::Vec2 at = cell->Object().WorldPosition();
    const engine::Collider* top = physics ? physics->TopmostAt(at) : nullptr;
    if (!top) continue;
    const engine::SceneObject& hit = top->Object();
    if (&hit == &piece.Object() || piece.Object().IsAncestorOf(hit)) return ToCanvas(at);
  }
  return std::nullopt;
}

engine::Vec2 PlayMoves::DropPoint(const UIBlockContainer& piece, const UIBlock& cell, const UIBlock& target) {
  const engine::SceneObject& self = piece.Object();
  const float scale = self.LocalScale().x;
  const engine::Vec2 offset =
      (cell.Object().WorldPosition() - self.WorldPosition()) * (UIBlockContainer::kHeldScale / scale);
  const engine::Vec2 pieceAt = target.Object().WorldPosition() - offset;
  return ToCanvas(pieceAt - engine::Vec2{0, UIBlockContainer::kLiftAboveFinger});
}

bool PlayMoves::Place(engine::ScriptPlayer& player, int id, int column, int row, int turns, int moveFrames) {
  engine::World& world = player.GetWorld();
  UIGame* game = OpenGame(world);
  if (!game) return false;
  UIBlockContainer* piece = nullptr;
  for (UIBlockContainer* p : game->blockContainerList) {
    if (p->id == id) piece = p;
  }
  const UIBlock* target = BoardCell(*game, column, row);
  if (!piece || !target) return false;
  turns = ((turns % 4) + 4) % 4;
  if (turns != piece->QuarterTurns() && game->play->mode != GameMode::rotate) return false;
  for (int i = (turns - piece->QuarterTurns() + 4) % 4; i > 0; --i) {
    const std::optional<engine::Vec2> at = GripPoint(world, *piece);
    if (!at) return false;
    Finger(player, engine::ScriptCommand::Kind::Press, *at);
    Finger(player, engine::ScriptCommand::Kind::Release, *at);
  }
  const std::optional<engine::Vec2> grip = GripPoint(world, *piece);
  if (!grip) return false;
  const engine::Vec2 to = DropPoint(*piece, *piece->uiBlocksList.front(), *target);
  Finger(player, engine::ScriptCommand::Kind::Press, *grip);
  // Lift the piece clearly first: in the rotate mode a press that stays within 85 pixels is a turn,
  // and some pieces belong just above their tray slot.
  const engine::Vec2 lifted = *grip - engine::Vec2{0, 150};
  Slide(player, *grip, lifted, 1);
  Slide(player, lifted, to, moveFrames);
  player.Frames(1);  // the preview catches up with the finger
  Finger(player, engine::ScriptCommand::Kind::Release, to);
  const auto placed = game->play->board.PlacementOf(id);
  return placed && placed->column == column && placed->row == row && placed->turns == turns;
}

UIDialog* PlayMoves::TopDialog(engine::World& world) {
  const UIControl* control = UIControl::gUIControl(world);
  if (!control || !control->canvas) return nullptr;
  const auto& children = control->canvas->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    UIDialog* dialog = (*it)->GetComponent<UIDialog>();
    if (dialog && (*it)->ActiveInHierarchy()) return dialog;
  }
  return nullptr;
}

bool PlayMoves::Answer(engine::ScriptPlayer& player, const std::string& button) {
  player.Frames(20);  // the opening animation
  UIDialog* dialog = TopDialog(player.GetWorld());
  if (!dialog) return false;
  engine::SceneObject* found = nullptr;
  for (const char* name : {"BtnOK", "BtnClose", "BtnLater", "BtnNext"}) {
    if (!button.empty() && button != name) continue;
    if ((found = dialog->Object().FindDeep(name))) break;
  }
  if (!found && !button.empty()) found = dialog->Object().FindDeep(button);
  if (!found) return false;
  const engine::Vec2 at = ToCanvas(*found);
  Finger(player, engine::ScriptCommand::Kind::Press, at);
  Finger(player, engine::ScriptCommand::Kind::Release, at);
  return true;
}

namespace {

// "open MODE CHAPTER LEVEL": the mode is checked when it runs, against the chapters the game has.
bool OpenWords(const std::vector<std::string>& a, int& chapter, int& level) {
  return a.size() == 3 && Int(a[1], chapter) && Int(a[2], level);
}

// "place PIECE COLUMN ROW [TURNS]", into n (TURNS 0 when left out).
bool PlaceWords(const std::vector<std::string>& a, int (&n)[4]) {
  n[0] = n[1] = n[2] = n[3] = 0;
  bool ok = a.size() == 3 || a.size() == 4;
  for (std::size_t i = 0; ok && i < a.size(); ++i) ok = Int(a[i], n[i]);
  return ok;
}

}  // namespace

void PlayMoves::Install(engine::World& world) {
  engine::ScriptVerbs* verbs = world.Service<engine::ScriptVerbs>();
  if (!verbs) verbs = world.Provide(std::make_unique<engine::ScriptVerbs>());
  verbs->Add(
      "open", "open MODE CHAPTER LEVEL, CHAPTER and LEVEL whole numbers",
      [](const std::vector<std::string>& a) {
        int chapter = 0;
        int level = 0;
        return OpenWords(a, chapter, level);
      },
      [](const std::vector<std::string>& a, engine::ScriptPlayer& player) {
        int chapter = 0;
        int level = 0;
        if (!OpenWords(a, chapter, level)) {
          spdlog::error("open: expected MODE CHAPTER LEVEL");
          return false;
        }
        // A script's first line runs before any frame, and the screen controller starts on the first one.
        if (!OpenGame(player.GetWorld())) player.Frames(1);
        const bool opened = OpenLevel(player.GetWorld(), a[0], chapter, level);
        player.Frames(1);  // the new pieces start
        return opened;
      });
  verbs->Add(
      "place", "place PIECE COLUMN ROW [TURNS], whole numbers",
      [](const std::vector<std::string>& a) {
        int n[4];
        return PlaceWords(a, n);
      },
      [](const std::vector<std::string>& a, engine::ScriptPlayer& player) {
        int n[4];
        if (!PlaceWords(a, n)) {
          spdlog::error("place: expected PIECE COLUMN ROW [TURNS]");
          return false;
        }
        if (!Place(player, n[0], n[1], n[2], n[3])) {
          // A refused place is a move like any other: the piece flew back, and the script goes on.
          spdlog::warn("place {} at column {} row {} with {} turns: the piece did not settle there", n[0], n[1], n[2],
                       n[3]);
        }
        return true;
      });
  verbs->Add(
      "answer", "answer [BUTTON]", [](const std::vector<std::string>& a) { return a.size() <= 1; },
      [](const std::vector<std::string>& a, engine::ScriptPlayer& player) {
        if (a.size() > 1) {
          spdlog::error("answer: expected at most a button name");
          return false;
        }
        if (!Answer(player, a.empty() ? std::string() : a[0])) {
          spdlog::error("answer: no dialog with {} is open", a.empty() ? "BtnOK, BtnClose, BtnLater or BtnNext" : a[0]);
          return false;
        }
        return true;
      });
}

}  // namespace tessera
