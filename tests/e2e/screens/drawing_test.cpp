#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../GameDriver.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/uigfx/Image.h"

namespace {

using engine::Vec2;
using tessera::e2e::GameDriver;

// The first pixel where two frames of one size differ, or none.
std::string FirstDifference(SDL_Surface* a, SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y) {
    const auto* pa = static_cast<const std::uint32_t*>(a->pixels) + y * (a->pitch / 4);
    const auto* pb = static_cast<const std::uint32_t*>(b->pixels) + y * (b->pitch / 4);
    for (int x = 0; x < a->w; ++x) {
      if ((pa[x] & 0xffffff) != (pb[x] & 0xffffff)) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %06x drawn in part, %06x in full", x, y, pa[x] & 0xffffff,
                      pb[x] & 0xffffff);
        return text;
      }
    }
  }
  return {};
}

struct DragCase {
  bool shaking;  // the hint button shakes all through the drag
  tessera::e2e::ScreenSize screen;
};

class PartialFrames : public ::testing::TestWithParam<DragCase> {};

// Every frame of a real drag on the game screen, drawn as the player sees it (only the changed parts, over the
// kept picture of what stands still), has exactly the pixels of the same draws drawn again in full: while the held
// piece crosses the tray and the board, its preview comes and goes, and it is dropped, picked up again and put back.
TEST_P(PartialFrames, EveryFrameOfADragLooksAsAFullRedraw) {
  const DragCase& c = GetParam();
  GameDriver d(GameDriver::TempDir(), GameDriver::Folder::removed, 7, std::nullopt, "Game", {}, GameDriver::kToday,
               c.screen);
  ASSERT_TRUE(d.Open("normal", 8, 31));
  engine::World& world = d.World();
  auto* screen = dynamic_cast<engine::HeadlessRenderer*>(world.Service<engine::Renderer>());
  ASSERT_NE(screen, nullptr);
  screen->drawEveryFrame = true;
  // What each frame draws, drawn again in full over the partly drawn frame once that has been read.
  std::vector<engine::RecordedDraw> draws;
  screen->Context()->Record(&draws);
  d.Game().tipCountDownTime = c.shaking ? 0.0f : 1e9f;
  d.Frames(90);  // past the screen's opening
  draws.clear();
  ASSERT_EQ(d.Game().isShaking, c.shaking);

  int compared = 0, partial = 0, kept = 0;
  auto check = [&](const char* step) {
    const engine::RenderStats stats = screen->LastFrameStats();
    std::vector<engine::RecordedDraw> frame;
    std::swap(frame, draws);
    if (stats.skipped) return;  // the frame before stands, and was compared
    ++compared;
    partial += stats.partial ? 1 : 0;
    kept += stats.keptLayers > 0 ? 1 : 0;
    SDL_Surface* drawn = SDL_DuplicateSurface(screen->Frame());
    screen->Replay(frame);  // the same draws and prescaled copies, all of them over a cleared frame
    const std::string where = FirstDifference(drawn, screen->Frame());
    SDL_FreeSurface(drawn);
    ASSERT_TRUE(where.empty()) << step << ", frame " << compared << (stats.partial ? " (in part" : " (in full")
                               << (stats.keptLayers > 0 ? ", over kept layers)" : ")") << ": " << where;
  };
  auto move = [&](Vec2 from, Vec2 to, int frames) {
    for (int i = 1; i <= frames; ++i) {
      d.Player().Play({engine::ScriptCommand::Kind::Move, Vec2::Lerp(from, to, float(i) / float(frames))});
      ASSERT_NO_FATAL_FAILURE(check("moving"));
    }
  };
  tessera::UIBlockContainer* piece = d.Piece(1);
  ASSERT_NE(piece, nullptr);
  const Vec2 grip = GameDriver::Grip(*piece);
  d.Player().Play({engine::ScriptCommand::Kind::Press, grip});
  ASSERT_NO_FATAL_FAILURE(check("picked up"));
  // Up over the board and along its rows, where the preview shows and moves, then back down.
  const Vec2 board{200, 450}, across{520, 300};
  ASSERT_NO_FATAL_FAILURE(move(grip, board, 12));
  ASSERT_NO_FATAL_FAILURE(move(board, across, 20));
  ASSERT_NO_FATAL_FAILURE(move(across, grip, 12));
  d.Player().Play({engine::ScriptCommand::Kind::Release, grip});
  ASSERT_NO_FATAL_FAILURE(check("let go"));
  for (int i = 0; i < 20; ++i) {
    d.Frames(1);
    ASSERT_NO_FATAL_FAILURE(check("settling"));
  }
  EXPECT_EQ(d.Game().isShaking, c.shaking);
  // Its home on the board, where the piece stays: the board below it changes for good.
  const auto& home = d.Game().blockCombinationInBoardList.at(0);
  const Vec2 drop = GameDriver::DropPoint(*piece, *piece->uiBlocksList.front(), *home.front());
  d.Player().Play({engine::ScriptCommand::Kind::Press, GameDriver::Grip(*piece)});
  ASSERT_NO_FATAL_FAILURE(check("picked up again"));
  ASSERT_NO_FATAL_FAILURE(move(GameDriver::Grip(*piece), drop, 16));
  d.Player().Play({engine::ScriptCommand::Kind::Release, drop});
  ASSERT_NO_FATAL_FAILURE(check("put down"));
  for (int i = 0; i < 20; ++i) {
    d.Frames(1);
    ASSERT_NO_FATAL_FAILURE(check("settling"));
  }
  screen->Context()->Record(nullptr);
  // The drag was drawn the cheap way, or this compared nothing of it.
  EXPECT_GT(partial, compared / 2);
  EXPECT_GT(kept, 20);
}

INSTANTIATE_TEST_SUITE_P(Drag, PartialFrames,
                         ::testing::Values(DragCase{false, {}}, DragCase{true, {}}, DragCase{false, {720, 1560}},
                                           DragCase{false, {540, 960}}, DragCase{false, {1200, 1280}}),
                         [](const ::testing::TestParamInfo<DragCase>& p) {
                           std::string name = p.param.shaking ? "HintShaking" : "Still";
                           if (p.param.screen.width) {
                             name += std::to_string(p.param.screen.width) + "x" + std::to_string(p.param.screen.height);
                           }
                           return name;
                         });

}  // namespace
