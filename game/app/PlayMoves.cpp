/*
 * Turns moves such as "carry this piece to that cell" into finger presses, moves and releases, and
 * plays them through a script player. The points come from the live scene: world positions become
 * canvas points, the physics service tells which piece a press would reach, and the drop point is
 * worked back from how a held piece hangs above the finger. Place then asks the board where the
 * piece ended, so its result is the game's own verdict. Install ties this to script commands,
 * whose words are checked for form first and against the open level just before they are played.
 */
#include "game/app/PlayMoves.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/driver/Runtime.h"
#include "engine/driver/ScriptVerbs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/app/UIControl.h"
#include "game/level/DataLevelCsv.h"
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
  // Counting starts at 1 because the finger is already at `from`. With 4 frames the points lie at
  // 1/4, 2/4, 3/4 and 4/4 of the way, so the last one is `to` itself; with 0 frames nothing is
  // played.
  for (int i = 1; i <= frames; ++i) {
    Finger(player, engine::ScriptCommand::Kind::Move, engine::Vec2::Lerp(from, to, float(i) / float(frames)));
  }
}

// The number must fill the whole word: "12" passes, while "12x", "+12", " 12", the empty word and
// a value too large for an int fail. `out` may already be written on failure ("12x" leaves 12 in
// it), so callers must look at the result first.
bool Int(const std::string& word, int& out) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Null until the screen controller has started. Asking for the game screen builds it if its layout
// was deferred, so a non-null answer does not mean that a level is open; PlaceProblem tests that
// separately.
UIGame* OpenGame(engine::World& world) {
  UIControl* control = UIControl::gUIControl(world);
  return control ? control->uigame.get() : nullptr;
}

// Columns and rows count from 1 here and from 0 in the lists. The column is tested before the row
// because the row limit is read from that column's own list. Null for a cell off the board or when
// there is no board.
UIBlock* BoardCell(UIGame& game, int column, int row) {
  if (!game.mBlockBoardControl) return nullptr;
  const auto& columns = game.mBlockBoardControl->blockColumnList();
  if (column < 1 || column > int(columns.size()) || row < 1 || row > int(columns[std::size_t(column - 1)].size())) {
    return nullptr;
  }
  return columns[std::size_t(column - 1)][std::size_t(row - 1)];
}

}  // namespace

// The world's origin sits in the middle of the canvas and its y axis points up, while canvas y
// points down. So (0, 0) becomes half the width and half the height, and a higher world y gives a
// smaller canvas y.
engine::Vec2 PlayMoves::ToCanvas(engine::Vec2 world) {
  const float k = engine::Camera::kCanvasUnitsPerWorldUnit;
  return {world.x * k + engine::Camera::kCanvasWidth / 2, engine::Camera::kCanvasHeight / 2 - world.y * k};
}

engine::Vec2 PlayMoves::ToCanvas(const engine::SceneObject& object) { return ToCanvas(object.WorldPosition()); }

std::optional<engine::Vec2> PlayMoves::GripPoint(engine::World& world, const UIBlockContainer& piece) {
  const engine::Physics* physics = world.Service<engine::Physics>();
  // Tries the cells in list order and takes the first whose topmost collider belongs to this
  // piece. The collider may sit on the piece's object or anywhere below it, hence the ancestor
  // test. Without a physics service no cell qualifies.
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
  // The cell's offset is measured at the piece's present size and rescaled to the size it has when
  // held: an offset of 2 at scale 0.5 counts as 4 times kHeldScale. The x scale serves for both
  // axes. The offset also contains the present rotation, so the piece must be turned before this
  // is asked.
  const engine::Vec2 offset =
      (cell.Object().WorldPosition() - self.WorldPosition()) * (UIBlockContainer::kHeldScale / scale);
  const engine::Vec2 pieceAt = target.Object().WorldPosition() - offset;
  // A held piece floats above the finger by the lift, so the finger has to end that much below the
  // place where the piece should be.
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
  // Brings any count into 0 to 3, negative ones too: 5 becomes 1, and -1 becomes 3 because C++
  // keeps the sign in -1 % 4.
  turns = ((turns % 4) + 4) % 4;
  // Refused before the finger touches anything, so a turn in a mode without turns leaves the piece
  // as it was.
  if (turns != piece->QuarterTurns() && game->play->mode != GameMode::rotate) return false;
  // One tap makes one quarter turn, and turning goes one way round: from 3 to 1 takes (1 - 3 + 4)
  // % 4 = 2 taps. The count is fixed before the first tap. The grip is looked up again for each
  // tap, because a turn moves the cells.
  for (int i = (turns - piece->QuarterTurns() + 4) % 4; i > 0; --i) {
    const std::optional<engine::Vec2> at = GripPoint(world, *piece);
    if (!at) return false;
    Finger(player, engine::ScriptCommand::Kind::Press, *at);
    Finger(player, engine::ScriptCommand::Kind::Release, *at);
  }
  const std::optional<engine::Vec2> grip = GripPoint(world, *piece);
  if (!grip) return false;
  // Worked out before the press, while the piece still rests at the size DropPoint measures. The
  // first cell exists, since a grip was found on one of the piece's cells.
  const engine::Vec2 to = DropPoint(*piece, *piece->uiBlocksList.front(), *target);
  Finger(player, engine::ScriptCommand::Kind::Press, *grip);
  // In the rotate mode a press that stays within 85 pixels is a turn, and some pieces belong just
  // above their tray slot: such a piece is lifted clearly first.
  const engine::Vec2 lifted = *grip - engine::Vec2{0, 150};
  if (moveFrames > 0) {
    Slide(player, *grip, lifted, 1);
    Slide(player, lifted, to, moveFrames);
    player.Frames(1);  // the preview catches up with the finger
  } else {
    // The piece follows the finger in the frame it moves; the release frame's physics step, which
    // runs before the release is handled, finds the cells under it.
    const engine::Vec2 a = player.CanvasToScreen(*grip), b = player.CanvasToScreen(to);
    // Both ends are compared in screen pixels, with one pixel to spare. A piece is near only if
    // both distances are small: with the 85 pixels named above, 200 across and 10 down is already
    // a clear drag and needs no lift. The lift costs one more frame.
    const bool near = std::abs(b.x - a.x) < UIBlockContainer::kDragDistance + 1 &&
                      std::abs(b.y - a.y) < UIBlockContainer::kDragDistance + 1;
    if (near && game->play->mode == GameMode::rotate) Slide(player, *grip, lifted, 1);
    Slide(player, near && game->play->mode == GameMode::rotate ? lifted : *grip, to, 1);
  }
  Finger(player, engine::ScriptCommand::Kind::Release, to);
  // The board has the last word: a piece that flew back has no matching placement and gives false.
  // `turns` is compared in its reduced form, so asking for 5 succeeds when the board holds 1.
  const auto placed = game->play->board.PlacementOf(id);
  return placed && placed->column == column && placed->row == row && placed->turns == turns;
}

// Walks the canvas's direct children from last to first, as later siblings are drawn over earlier
// ones. Closed dialogs stay in the tree, so the first active one is taken.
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
  // With no name given, the first of these buttons that the dialog has is taken, in this order.
  // With a name given, the others are skipped, and a name outside the list is searched for after
  // the loop.
  for (const char* name : {"BtnOK", "BtnClose", "BtnLater", "BtnNext"}) {
    if (!button.empty() && button != name) continue;
    if ((found = dialog->Object().FindDeep(name))) break;
  }
  if (!found && !button.empty()) found = dialog->Object().FindDeep(button);
  if (!found) return false;
  const engine::Vec2 at = ToCanvas(*found);
  Finger(player, engine::ScriptCommand::Kind::Press, at);
  Finger(player, engine::ScriptCommand::Kind::Release, at);
  // True means that the tap was played, not that the button did anything.
  return true;
}

std::string PlayMoves::PlaceProblem(engine::World& world, int id, int column, int row, int turns) {
  UIGame* game = OpenGame(world);
  if (!game || !game->Object().ActiveInHierarchy() || game->blockContainerList.empty()) return "no level is open";
  const UIBlockContainer* piece = nullptr;
  // The ids are gathered along the way and sorted for the message, which then reads "1, 2, 3"
  // whatever order the pieces are kept in.
  std::vector<int> ids;
  for (const UIBlockContainer* p : game->blockContainerList) {
    if (p->id == id) piece = p;
    ids.push_back(p->id);
  }
  if (!piece) {
    std::sort(ids.begin(), ids.end());
    std::string list;
    for (int k : ids) list += (list.empty() ? "" : ", ") + std::to_string(k);
    return "the level has no piece " + std::to_string(id) + " (its pieces are " + list + ")";
  }
  if (!piece->Object().ActiveInHierarchy()) return "the level is over: piece " + std::to_string(id) + " is put away";
  if (!BoardCell(*game, column, row)) {
    // One arm of the choice is a temporary, so the result is one too, and the reference keeps it
    // alive to the end of the block. It lets the message report 0 columns when there is no board.
    const auto& columns =
        game->mBlockBoardControl ? game->mBlockBoardControl->blockColumnList() : std::vector<std::vector<UIBlock*>>{};
    return "the board has no cell at column " + std::to_string(column) + " row " + std::to_string(row) + " (" +
           std::to_string(columns.size()) + " columns of " + std::to_string(columns.empty() ? 0 : columns[0].size()) +
           " rows)";
  }
  if (turns % 4 != piece->QuarterTurns() && game->play->mode != GameMode::rotate) {
    return "pieces turn only in the rotate mode";
  }
  return {};
}

namespace {

// Whole numbers from `lo` to `hi`, nothing else.
bool IntIn(const std::string& word, int lo, int hi, int& out) { return Int(word, out) && out >= lo && out <= hi; }

// "open MODE CHAPTER LEVEL": a mode the game has, chapter and level from 1.
bool OpenWords(const std::vector<std::string>& a, int& chapter, int& level) {
  return a.size() == 3 && (a[0] == "normal" || a[0] == "rotate" || a[0] == "daily") &&
         IntIn(a[1], 1, std::numeric_limits<int>::max(), chapter) &&
         IntIn(a[2], 1, std::numeric_limits<int>::max(), level);
}

// "place PIECE COLUMN ROW [TURNS]", into n (TURNS 0 when left out).
bool PlaceWords(const std::vector<std::string>& a, int (&n)[4]) {
  // Cleared first so that TURNS is 0 when left out: "3 4 5" gives 3, 4, 5, 0.
  n[0] = n[1] = n[2] = n[3] = 0;
  constexpr int kSide = UIBlockBoardControl::kSize;
  return (a.size() == 3 || a.size() == 4) && IntIn(a[0], 1, std::numeric_limits<int>::max(), n[0]) &&
         IntIn(a[1], 1, kSide, n[1]) && IntIn(a[2], 1, kSide, n[2]) && (a.size() == 3 || IntIn(a[3], 0, 3, n[3]));
}

std::string Joined(const char* verb, const std::vector<std::string>& a) {
  std::string out = verb;
  for (const std::string& w : a) out += " " + w;
  return out;
}

}  // namespace

void PlayMoves::Install(engine::World& world) {
  // Joins the command table the world already has, so commands added by others stay; a new table
  // is made if there is none.
  engine::ScriptVerbs* verbs = world.Service<engine::ScriptVerbs>();
  if (!verbs) verbs = world.Provide(std::make_unique<engine::ScriptVerbs>());
  verbs->Add(
      "open", "open MODE CHAPTER LEVEL, MODE normal, rotate or daily, CHAPTER and LEVEL whole numbers from 1",
      [](const std::vector<std::string>& a) {
        int chapter = 0;
        int level = 0;
        return OpenWords(a, chapter, level);
      },
      [](const std::vector<std::string>& a, engine::ScriptPlayer& player) {
        int chapter = 0;
        int level = 0;
        // The runner gets the raw words, not the numbers the check above read, so it reads them
        // again.
        if (!OpenWords(a, chapter, level)) return false;
        DataLevelCsv* levels = DataLevelCsv::Instance(player.GetWorld());
        if (const std::string why = levels ? levels->LevelProblem(a[0], chapter, level) : "no levels are loaded";
            !why.empty()) {
          spdlog::error("{}: {}", Joined("open", a), why);
          return false;
        }
        // A script's first line runs before any frame, and the screen controller starts on the first one.
        if (!OpenGame(player.GetWorld())) player.Frames(1);
        const bool opened = OpenLevel(player.GetWorld(), a[0], chapter, level);
        player.Frames(1);  // the new pieces start
        return opened;
      });
  verbs->Add(
      "place", "place PIECE COLUMN ROW [TURNS], PIECE from 1, COLUMN and ROW from 1 to 10, TURNS 0 to 3",
      [](const std::vector<std::string>& a) {
        int n[4];
        return PlaceWords(a, n);
      },
      [](const std::vector<std::string>& a, engine::ScriptPlayer& player) {
        int n[4];
        if (!PlaceWords(a, n)) return false;
        // What the command names must be there; where it goes is the board's to refuse.
        if (const std::string why = PlaceProblem(player.GetWorld(), n[0], n[1], n[2], n[3]); !why.empty()) {
          spdlog::error("{}: {}", Joined("place", a), why);
          return false;
        }
        if (!Place(player, n[0], n[1], n[2], n[3])) {
          // A refused place is a move like any other: the piece flew back, and the script goes on.
          spdlog::warn("{}: the piece did not settle there", Joined("place", a));
        }
        return true;
      });
  verbs->Add(
      "answer", "answer [BUTTON]", [](const std::vector<std::string>& a) { return a.size() <= 1; },
      [](const std::vector<std::string>& a, engine::ScriptPlayer& player) {
        if (a.size() > 1) return false;
        if (!Answer(player, a.empty() ? std::string() : a[0])) {
          spdlog::error("{}: no dialog with {} is open", Joined("answer", a),
                        a.empty() ? "BtnOK, BtnClose, BtnLater or BtnNext" : a[0]);
          return false;
        }
        return true;
      });
}

}  // namespace tessera
