/*
 * Exercises AssetStore against small asset folders written to scratch directories, and against the
 * shipped assets for the content the game depends on. Most tests follow one order: write the
 * files, build a store on that folder, start a LogCapture, then check both the returned value and
 * the log line that goes with a failure. A store keeps the atlases and pictures it has loaded, so
 * a test that changes files on disk builds a new store to see the change.
 */
#include "engine/assets/AssetStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/render/PixelRuns.h"
#include "tests/engine/render/LogCapture.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A name is tried as it stands and also with .txt added: "Level/1.Beginner" is a whole file name
// despite its dot, while "Layouts/Home" finds Home.txt.
TEST(AssetStore, TextResourcesWithAndWithoutExtension) {
  testing::ScratchDir dir;
  testing::WriteText(dir.Path() / "Level" / "1.Beginner", "a;b");
  testing::WriteText(dir.Path() / "Layouts" / "Home.txt", "{}");
  AssetStore store(dir.Path());
  EXPECT_EQ(store.LoadText("Level/1.Beginner"), "a;b");
  EXPECT_EQ(store.LoadText("Layouts/Home"), "{}");

  testing::LogCapture log;
  EXPECT_EQ(store.LoadText("Level/99.Missing"), std::nullopt);
  EXPECT_TRUE(log.Has("error", "Level/99.Missing"));
  // Paths never leave the assets folder.
  testing::WriteText(dir.Path().parent_path() / (dir.Path().filename().string() + "-outside.txt"), "secret");
  // The file really exists beside the scratch folder and the name would reach it once .txt is
  // added, so nullopt here comes from refusing the path and not from a missing file.
  EXPECT_EQ(store.LoadText("../" + dir.Path().filename().string() + "-outside"), std::nullopt);
  // An absolute path needs its own check, because joining one to a folder with std::filesystem's /
  // operator discards the folder.
  EXPECT_EQ(store.LoadText("/etc/hostname"), std::nullopt);
  // This file lies beside the scratch folder, not inside it, so it is removed by hand.
  fs::remove(dir.Path().parent_path() / (dir.Path().filename().string() + "-outside.txt"));
}

TEST(AssetStore, AtlasIndexKeepsOrderAndBordersAndSkipsBadEntries) {
  testing::ScratchDir dir;
  // The text is spliced into the index after the test atlas's own red and green, hence the leading
  // comma. The picture is 64 wide: "outside" would end at 60 + 32 = 92 and is dropped, while the
  // second red ends at exactly 64 and stays, giving three sprites.
  testing::WriteTestAtlas(dir.Path(), R"(, {"name": "outside", "x": 60, "y": 0, "w": 32, "h": 32},
    {"name": "red", "x": 32, "y": 0, "w": 32, "h": 32})");
  AssetStore store(dir.Path());
  testing::LogCapture log;
  const Atlas* atlas = store.GetAtlas("Test");
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->Sprites().size(), 3u);  // "outside" dropped
  EXPECT_EQ(atlas->Sprites()[0].name, "red");
  EXPECT_EQ(atlas->Sprites()[1].name, "green");
  EXPECT_TRUE(log.Has("warning", "outside"));
  // The first sprite of a name is the one found.
  const Sprite* red = store.FindSprite("Test", "red");
  ASSERT_NE(red, nullptr);
  // The two reds differ in x, 0 for the first and 32 for the added one, so x tells which was
  // found.
  EXPECT_EQ(red->x, 0);
  const Sprite* green = atlas->Find("green");
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green->border.left, 8);
  EXPECT_EQ(green->border.top, 8);
  // Sprites point at the atlas's one picture instead of each holding its own.
  EXPECT_EQ(green->picture, atlas->GetPicture());
  EXPECT_EQ(store.GetAtlas("Test"), atlas) << "loaded once";

  // An unknown sprite in a good atlas is a warning, whereas an atlas that cannot load is an error.
  EXPECT_EQ(store.FindSprite("Test", "blue"), nullptr);
  EXPECT_TRUE(log.Has("warning", "blue"));
}

// Entries of the wrong shape are skipped one by one, each named with the file and its place; a broken
// border is dropped; the rest of the atlas loads. Before, any of these threw out of GetAtlas.
struct BadEntry {
  const char* name;
  const char* entry;
  const char* says;  // in the warning, beside the file name and "sprite 3"
  bool kept;         // the sprite stays (without its border)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadEntry's namespace;
// without it a failing case is printed as raw bytes.
void PrintTo(const BadEntry& c, std::ostream* os) { *os << c.name; }

class AssetStoreBadAtlasEntry : public ::testing::TestWithParam<BadEntry> {};

TEST_P(AssetStoreBadAtlasEntry, IsSkippedWithAWarningNamingFileAndPlace) {
  const BadEntry& c = GetParam();
  testing::ScratchDir dir;
  // The test atlas already has two sprites, so the added entry is the third, and the warning
  // counts from one: "sprite 3".
  testing::WriteTestAtlas(dir.Path(), std::string(", ") + c.entry);
  AssetStore store(dir.Path());
  testing::LogCapture log;
  const Atlas* atlas = store.GetAtlas("Test");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->Sprites().size(), c.kept ? 3u : 2u);
  EXPECT_NE(atlas->Find("red"), nullptr);
  // The last log line is shown on failure; the empty check is there because back() on an empty
  // container is undefined.
  EXPECT_TRUE(log.Has("warning", "Test.json, sprite 3")) << (log.Lines().empty() ? "" : log.Lines().back());
  EXPECT_TRUE(log.Has("warning", c.says)) << (log.Lines().empty() ? "" : log.Lines().back());
  if (c.kept) {
    ASSERT_NE(atlas->Find("odd"), nullptr);
    // One bad item costs the whole border: [1, "a", 1, 1] gives zero on all sides, not three sides
    // of 1.
    EXPECT_TRUE(atlas->Find("odd")->border.IsZero());
  }
}

// The numbers probe conversion as well as type. 4294967296 is 2 to the 32nd, which cut to 32 bits
// would become 0 and pass as a valid x; 1e300 is a proper JSON number that no int can hold. The
// closing lambda names each test after its case, so the names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    , AssetStoreBadAtlasEntry,
    ::testing::Values(
        BadEntry{"TextForANumber", R"({"name": "odd", "x": "ten", "y": 0, "w": 8, "h": 8})",
                 "\"x\" must be a whole number, not string", false},
        BadEntry{"FractionalNumber", R"({"name": "odd", "x": 0, "y": 0, "w": 8.5, "h": 8})",
                 "\"w\" must be a whole number", false},
        BadEntry{"NotAnObject", R"(17)", "not an object but number", false},
        BadEntry{"NameNotText", R"({"name": 4, "x": 0, "y": 0, "w": 8, "h": 8})", "\"name\" must be a text", false},
        // x + w would wrap round to a negative number and pass a 32-bit bounds check.
        BadEntry{"XAtIntMax", R"({"name": "odd", "x": 2147483647, "y": 0, "w": 8, "h": 8})", "outside the picture",
                 false},
        BadEntry{"XBeyondInt", R"({"name": "odd", "x": 4294967296, "y": 0, "w": 8, "h": 8})",
                 "\"x\" = 4294967296 is out of range", false},
        BadEntry{"NegativeY", R"({"name": "odd", "x": 0, "y": -1, "w": 8, "h": 8})", "\"y\" = -1 is out of range",
                 false},
        BadEntry{"BorderIsText", R"({"name": "odd", "x": 0, "y": 0, "w": 8, "h": 8, "border": "wide"})",
                 "\"border\" must be four numbers", true},
        BadEntry{"BorderOfTextItems", R"({"name": "odd", "x": 0, "y": 0, "w": 8, "h": 8, "border": [1, "a", 1, 1]})",
                 "\"border\" must be four numbers", true},
        BadEntry{"HugeBorder", R"({"name": "odd", "x": 0, "y": 0, "w": 8, "h": 8, "border": [1e300, 0, 0, 0]})",
                 "\"border\" must be four numbers", true}),
    [](const auto& param) { return std::string(param.param.name); });

struct BrokenAtlas {
  const char* name;
  // When false, Bad.png is still written, but as plain text, so decoding fails rather than
  // opening.
  bool writePicture;
  const char* index;  // null: no index file
};

class AssetStoreBrokenAtlas : public ::testing::TestWithParam<BrokenAtlas> {};

TEST_P(AssetStoreBrokenAtlas, IsNullWithOneErrorLine) {
  testing::ScratchDir dir;
  // Written under another name to get a sound PNG to copy; Bad gets its index solely from the
  // case.
  testing::WriteTestAtlas(dir.Path(), "", "Good");
  const BrokenAtlas& c = GetParam();
  if (c.writePicture) {
    fs::copy_file(dir.Path() / "atlas" / "Good.png", dir.Path() / "atlas" / "Bad.png");
  } else {
    testing::WriteText(dir.Path() / "atlas" / "Bad.png", "not a picture");
  }
  if (c.index) testing::WriteText(dir.Path() / "atlas" / "Bad.json", c.index);
  AssetStore store(dir.Path());
  testing::LogCapture log;
  EXPECT_EQ(store.GetAtlas("Bad"), nullptr);
  EXPECT_EQ(store.FindSprite("Bad", "red"), nullptr);
  int errors = 0;
  // rfind with position 0 matches only at the start of the line, so "error" later in a message is
  // not counted.
  for (const auto& line : log.Lines()) errors += line.rfind("error", 0) == 0;
  // Both calls above fail, yet together they leave one error line, or two when the picture itself
  // is bad. A retry in FindSprite would raise the count.
  EXPECT_EQ(errors, c.writePicture ? 1 : 2) << "the failure is remembered, not retried";
}

// Each case breaks one thing: BadPicture has a valid index with an empty sprite list, so the
// picture alone is at fault.
INSTANTIATE_TEST_SUITE_P(, AssetStoreBrokenAtlas,
                         ::testing::Values(BrokenAtlas{"NoIndex", true, nullptr},
                                           BrokenAtlas{"BadJson", true, "{sprites: "},
                                           BrokenAtlas{"NoSpriteList", true, R"({"picture": "Bad.png"})"},
                                           BrokenAtlas{"BadPicture", false, R"({"sprites": []})"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(AssetStore, ShippedAtlasHoldsEveryCellPicture) {
  AssetStore store(TESSERA_SOURCE_DIR "/assets");
  const Atlas* atlas = store.GetAtlas("UI");
  ASSERT_NE(atlas, nullptr);
  for (const char* colour : {"lock", "pink", "yellow", "darkblue", "green", "brown", "blue", "purple", "lightgreen",
                             "orange", "bluepurple", "red", "cyan", "border"}) {
    const std::string name = std::string("g_block_") + colour + "_medium";
    EXPECT_NE(atlas->Find(name), nullptr) << name;
  }
  for (const char* tag : {"Ads/ad_tip_hot", "Ads/ad_tip_new", "Ads/ad_tip_free"}) {
    EXPECT_NE(store.LoadPicture(tag), nullptr) << tag;
  }
  for (const char* sliced : {"panel", "btn_green", "btn_blue", "btn_orange", "btn_grey"}) {
    const Sprite* s = atlas->Find(sliced);
    ASSERT_NE(s, nullptr) << sliced;
    EXPECT_FALSE(s->border.IsZero()) << sliced;
    // The left and right borders must leave at least one column between them to stretch.
    EXPECT_LT(s->border.left + s->border.right, s->w) << sliced;
  }
}

// The game reads the atlas from its runs; tools/atlasgen writes them beside the PNG, and an edit of one
// without the other would put other pixels on screen than the PNG shows.
TEST(AssetStore, ShippedAtlasRunsHoldThePngsPixels) {
  const fs::path atlas = TESSERA_SOURCE_DIR "/assets/atlas";
  // Both files are decoded directly, not through GetAtlas, which would fall back to the PNG on
  // broken runs and so compare the PNG with itself.
  const auto png = Picture::Decode(*AssetStore::ReadAsset(atlas / "UI.png"), "UI.png");
  const auto runs = Picture::Decode(*AssetStore::ReadAsset(atlas / "UI.runs"), "UI.runs");
  ASSERT_NE(png, nullptr);
  ASSERT_NE(runs, nullptr);
  ASSERT_EQ(runs->Width(), png->Width());
  ASSERT_EQ(runs->Height(), png->Height());
  const std::size_t bytes = static_cast<std::size_t>(png->Surface()->pitch) * static_cast<std::size_t>(png->Height());
  // Equal pitch and height must hold before memcmp, since the byte count is taken from the PNG's
  // surface and is used to read both.
  ASSERT_EQ(runs->Surface()->pitch, png->Surface()->pitch);
  EXPECT_EQ(std::memcmp(runs->Surface()->pixels, png->Surface()->pixels, bytes), 0) << "remake them with atlasgen";
}

// Runs are read first; broken ones are said and the PNG is used.
TEST(AssetStore, AtlasRunsComeFirstAndBrokenOnesFallBackToThePng) {
  testing::ScratchDir dir;
  testing::WriteTestAtlas(dir.Path());
  {
    // Solid blue at the test PNG's size, so the first pixel tells the sources apart: byte 2 is 255
    // from the runs, byte 0 is 255 from the PNG.
    SDL_Surface* s = testing::SolidSurface(64, 32, {0, 0, 1, 1});
    testing::WriteText(dir.Path() / "atlas" / "Test.runs",
                       PixelRuns::Encode(static_cast<const std::uint8_t*>(s->pixels), 64, 32));
    SDL_FreeSurface(s);
    AssetStore store(dir.Path());
    const Atlas* atlas = store.GetAtlas("Test");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(static_cast<const std::uint8_t*>(atlas->GetPicture()->Surface()->pixels)[2], 255) << "blue: the runs";
  }
  // The right magic followed by junk gets the file taken for runs and makes it fail in the body.
  testing::WriteText(dir.Path() / "atlas" / "Test.runs", std::string(PixelRuns::kMagic) + "broken");
  testing::LogCapture log;
  AssetStore store(dir.Path());
  const Atlas* atlas = store.GetAtlas("Test");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(static_cast<const std::uint8_t*>(atlas->GetPicture()->Surface()->pixels)[0], 255) << "red: the PNG";
  EXPECT_TRUE(log.Has("warning", "Test.runs"));
  EXPECT_TRUE(log.Has("warning", "Test.png instead"));
}

TEST(AssetStore, PicturesByPathAreKeptAndLocalFilesReadAfresh) {
  testing::ScratchDir dir;
  testing::WriteTestAtlas(dir.Path());
  fs::create_directories(dir.Path() / "Ads");
  fs::copy_file(dir.Path() / "atlas" / "Test.png", dir.Path() / "Ads" / "tag.png");
  AssetStore store(dir.Path());
  auto first = store.LoadPicture("Ads/tag");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 64);
  EXPECT_EQ(store.LoadPicture("Ads/tag"), first);

  const std::string local = "file://" + (dir.Path() / "Ads" / "tag.png").string();
  EXPECT_NE(store.LoadPicture(local), nullptr);
  // With the file gone, a kept copy would still give a picture; null shows that the local path was
  // read again.
  fs::remove(dir.Path() / "Ads" / "tag.png");
  testing::LogCapture log;
  EXPECT_EQ(store.LoadPicture(local), nullptr);
  EXPECT_TRUE(log.Has("error", "tag.png"));
  EXPECT_EQ(store.LoadPicture("Ads/none"), nullptr);
  EXPECT_TRUE(log.Has("error", "Ads/none"));
}

TEST(AssetStore, LocateHonoursTheArgumentThenTheEnvironment) {
  const char* argv[] = {"prog", "--assets", "/from/argument"};
  ::setenv("TESSERA_ASSETS", "/from/env", 1);
  EXPECT_EQ(AssetStore::Locate(3, argv), fs::path("/from/argument"));
  // An argument count of 1 hides "--assets" from Locate although the array still holds it, which
  // leaves the environment to decide.
  EXPECT_EQ(AssetStore::Locate(1, argv), fs::path("/from/env"));
  ::unsetenv("TESSERA_ASSETS");
  // Without either, the build tree's assets folder beside the program is found.
  const fs::path found = AssetStore::Locate(1, argv);
  EXPECT_TRUE(fs::is_directory(found / "atlas")) << found;
  EXPECT_TRUE(fs::is_regular_file(found / "fonts" / "UI-Regular.ttf")) << found;
}

TEST(AssetStore, FontComesFromTheBuildsCopy) {
  AssetStore store(TESSERA_BINARY_DIR "/assets");
  EXPECT_EQ(store.FontPath(), fs::path(TESSERA_BINARY_DIR "/assets/fonts/UI-Regular.ttf"));
  EXPECT_EQ(store.FontPath(true), fs::path(TESSERA_BINARY_DIR "/assets/fonts/UI-Bold.ttf"));
  testing::ScratchDir dir;
  AssetStore bare(dir.Path());
  testing::LogCapture log;
  const fs::path fallback = bare.FontPath();
  // A folder without fonts may fall back to a font elsewhere on the machine, so the result depends
  // on the host: either empty or an existing file, but logged in both cases.
  EXPECT_TRUE(fallback.empty() || fs::is_regular_file(fallback));
  EXPECT_FALSE(log.Lines().empty());
}

}  // namespace
}  // namespace engine
