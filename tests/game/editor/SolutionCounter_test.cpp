#include "game/editor/SolutionCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "game/rules/LevelText.h"

namespace tessera {
namespace {

// A domino over a single cell: one way to fill the three cells sliding, two with turns.
const char* kDominoAndCell = "1;2,1";
// Twelve pieces filling the whole board; counting its rotate tilings takes seconds.
const char* kHard =
    "2;2;2;2;2;7;7;9;9;9,2;2;2;2;2;7;7;9;9;9,4;2;2;2;6;6;6;9;9;9,4;1;1;6;6;6;6;9;9;11,10;1;1;1;1;5;6;9;9;11,"
    "10;1;8;1;1;8;6;3;3;11,10;10;8;8;8;8;8;3;3;11,10;10;8;8;8;8;8;3;12;12,10;10;8;8;8;8;8;8;12;12,"
    "10;10;8;8;8;8;8;12;12;12";

TEST(SolutionCounter, CountsBothModesUpToTheCap) {
  SolutionCounter counter(5);
  counter.Start(DecodeLevelLine(kDominoAndCell));
  const SolutionCounter::Counts small = counter.Wait();
  EXPECT_EQ(small.normal, 1u);
  EXPECT_EQ(small.rotate, 2u);
  EXPECT_FALSE(small.normalCapped || small.rotateCapped);
  // A 4 x 4 square of eight dominoes, all lying: turned they tile it 36 ways.
  counter.Start(DecodeLevelLine("1;2;3;4,1;2;3;4,5;6;7;8,5;6;7;8"));
  const SolutionCounter::Counts capped = counter.Wait();
  EXPECT_EQ(capped.rotate, 5u);
  EXPECT_TRUE(capped.rotateCapped);
}

TEST(SolutionCounter, ANewGridStopsTheRunningCountAndOnlyItsCountsAreHandedOut) {
  SolutionCounter counter(1000);
  const std::uint64_t hard = counter.Start(DecodeLevelLine(kHard));
  for (int i = 0; i < 1000 && counter.Counting() != hard; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(counter.Counting(), hard);
  const std::uint64_t small = counter.Start(DecodeLevelLine(kDominoAndCell));
  EXPECT_FALSE(counter.Latest().has_value());
  const SolutionCounter::Counts counts = counter.Wait();
  EXPECT_EQ(counts.generation, small);
  EXPECT_EQ(counts.rotate, 2u);
  EXPECT_EQ(counter.Abandoned(), 1u);
  // And a count still running when the counter goes ends with it.
  counter.Start(DecodeLevelLine(kHard));
}

// Thirty dominoes standing in a 6 x 10 block: sliding, one tiling; turning, a thousand are found at
// once, while rating that difficulty walks two million tries.
std::string DominoBlock() {
  std::string line;
  for (int c = 0; c < 6; ++c) {
    for (int r = 0; r < 10; ++r) line += (r == 0 ? (c == 0 ? "" : ",") : ";") + std::to_string(c * 5 + r / 2 + 1);
  }
  return line;
}

TEST(SolutionCounter, HandsOutTheCountsBeforeTheDifficultyIsRated) {
  SolutionCounter counter(1000);
  const std::uint64_t block = counter.Start(DecodeLevelLine(DominoBlock()));
  const SolutionCounter::Counts counts = counter.Wait(false);
  EXPECT_EQ(counts.generation, block);
  EXPECT_EQ(counts.normal, 1u);
  EXPECT_EQ(counts.rotate, 1000u);
  EXPECT_TRUE(counts.rotateCapped);
  EXPECT_FALSE(counts.rated);
  EXPECT_EQ(counts.rotateDifficulty.tries, 0u);
  // A new grid drops the rating under way: only the new grid's figures come out.
  const std::uint64_t small = counter.Start(DecodeLevelLine(kDominoAndCell));
  const SolutionCounter::Counts rated = counter.Wait();
  EXPECT_EQ(rated.generation, small);
  EXPECT_TRUE(rated.rated);
  EXPECT_GT(rated.rotateDifficulty.tries, 0u);
  EXPECT_EQ(counter.Abandoned(), 1u);
}

}  // namespace
}  // namespace tessera
