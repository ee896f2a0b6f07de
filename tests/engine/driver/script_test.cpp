#include "engine/driver/Script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/driver/Runtime.h"
#include "engine/driver/ScriptVerbs.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/uigfx/Image.h"
#include "engine/uigfx/Text.h"

namespace {

using engine::ScriptCommand;

TEST(Script, ParsesEveryCommand) {
  const engine::ScriptParse p = engine::ParseScript(
      "# a comment\npress 10 20\nmove 11 21\nrelease 12 22\ntap 5 6\ndrag 1 2 3 4 7\ndrag 1 2 3 4\nback\n"
      "wait 0.5\nframes 3\nscreenshot a.png\ndump b.json  # trailing comment\n\nquit\n");
  ASSERT_TRUE(p.ok()) << p.error;
  const std::vector<ScriptCommand::Kind> kinds = {
      ScriptCommand::Kind::Press,      ScriptCommand::Kind::Move,        ScriptCommand::Kind::Release,
      ScriptCommand::Kind::Tap,        ScriptCommand::Kind::Drag,        ScriptCommand::Kind::Drag,
      ScriptCommand::Kind::Back,       ScriptCommand::Kind::WaitSeconds, ScriptCommand::Kind::WaitFrames,
      ScriptCommand::Kind::Screenshot, ScriptCommand::Kind::Dump,        ScriptCommand::Kind::Quit};
  ASSERT_EQ(p.commands.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(p.commands[i].kind, kinds[i]) << i;
  EXPECT_EQ(p.commands[0].at, (engine::Vec2{10, 20}));
  EXPECT_EQ(p.commands[4].to, (engine::Vec2{3, 4}));
  EXPECT_EQ(p.commands[4].frames, 7);
  EXPECT_EQ(p.commands[5].frames, 10);
  EXPECT_DOUBLE_EQ(p.commands[7].seconds, 0.5);
  EXPECT_EQ(p.commands[10].path, "b.json");
  EXPECT_EQ(p.commands[10].line, 12);
}

// Typed text keeps its blanks and separators; only the line ending goes.
TEST(Script, TypeKeepsTheRestOfTheLineAndKeyNamesAnEditingKey) {
  const engine::ScriptParse p = engine::ParseScript("type 1;1;2, -1 ;0\r\nkey ctrl+v\nkey backspace\n");
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.commands.size(), 3u);
  EXPECT_EQ(p.commands[0].kind, ScriptCommand::Kind::Type);
  EXPECT_EQ(p.commands[0].text, "1;1;2, -1 ;0");
  EXPECT_EQ(p.commands[1].kind, ScriptCommand::Kind::Key);
  EXPECT_EQ(p.commands[1].key, engine::EditKey::Paste);
  EXPECT_EQ(p.commands[2].key, engine::EditKey::Backspace);
}

TEST(Script, AMalformedLineIsNamedAndNothingRuns) {
  // Values are checked whole: from_chars alone reads nan, inf and 1e10, and a double that does not fit an
  // int is undefined behaviour when converted.
  for (const char* bad :
       {"press 1",       "press a b",         "drag 1 2 3",        "drag 1 2 3 4 0", "wait -1",    "frames x",
        "jump 1 2",      "back now",          "screenshot",        "type",           "type ",      "key",
        "key f13",       "key ctrl+a ctrl+c", "frames 1e10",       "frames nan",     "frames inf", "frames 2.5",
        "frames 216001", "wait nan",          "wait inf",          "wait 3601",      "tap inf 3",  "tap 3 nan",
        "move 1e6 0",    "drag 0 0 1 1 1.5",  "drag 0 0 1 1 1e10", "drag nan 0 1 1"}) {
    const engine::ScriptParse p = engine::ParseScript(std::string("frames 1\n") + bad + "\n");
    EXPECT_FALSE(p.ok()) << bad;
    EXPECT_NE(p.error.find("line 2"), std::string::npos) << p.error;
    EXPECT_TRUE(p.commands.empty());
  }
}

TEST(Script, TheLargestValuesThatFitAreKept) {
  const engine::ScriptParse p =
      engine::ParseScript("frames 216000\nwait 3600\ntap -100000 100000\ndrag 0 0 1 1 216000\n");
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.commands[0].frames, 216000);
  EXPECT_DOUBLE_EQ(p.commands[1].seconds, 3600);
  EXPECT_EQ(p.commands[2].at, (engine::Vec2{-100000, 100000}));
  EXPECT_EQ(p.commands[3].frames, 216000);
}

// Only a regular file of a sensible size is read: a folder threw std::ios_failure out of the program,
// /dev/zero never ended.
TEST(Script, OnlyARegularFileIsRead) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tessera-scripts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "good.txt") << "frames 2\n";
  std::ofstream(dir / "big.txt") << std::string(engine::kScriptMaxBytes + 1, '#');
  std::ofstream(dir / "bad.txt") << "frames 2\nframes nan\n";
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::filesystem::path file;
    const char* says;  // empty: reads
  };
  const Case cases[] = {
      {dir / "good.txt", ""},
      {dir, "is a folder, not a script"},
      {"/dev/zero", "/dev/zero: not a regular file"},
      {fifo, "fifo: not a regular file"},
      {dir / "none.txt", "none.txt: no such file"},
      {dir / "big.txt", "big.txt: larger than 4194304 bytes"},
      {dir / "bad.txt", "bad.txt: line 2: 'frames nan'"},
  };
  for (const Case& k : cases) {
    const engine::ScriptParse p = engine::LoadScript(k.file);
    if (*k.says == '\0') {
      EXPECT_TRUE(p.ok()) << p.error;
      EXPECT_EQ(p.commands.size(), 1u);
    } else {
      EXPECT_NE(p.error.find(k.says), std::string::npos) << k.file << ": " << p.error;
      EXPECT_TRUE(p.commands.empty());
    }
  }
  std::filesystem::remove_all(dir);
}

// A verb the game added parses only with the game's verbs; its handler gets the words after it.
TEST(Script, AGameVerbRunsItsHandlerWithItsWordsAndAFailureStopsTheScript) {
  engine::World world(1);
  engine::Input::Install(world);
  auto* verbs = world.Provide(std::make_unique<engine::ScriptVerbs>());
  std::vector<std::vector<std::string>> heard;
  verbs->Add("place", [&](const std::vector<std::string>& args, engine::ScriptPlayer&) {
    heard.push_back(args);
    return args.size() == 3;
  });
  EXPECT_FALSE(engine::ParseScript("place 1 2 3\n").ok()) << "unknown without the game's verbs";
  const engine::ScriptParse p = engine::ParseScript("place 1 2 3\nplace 4\nplace 5 6 7\n", verbs);
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.commands.size(), 3u);
  EXPECT_EQ(p.commands[0].kind, ScriptCommand::Kind::Verb);
  engine::ScriptPlayer player(world);
  EXPECT_FALSE(player.Play(p.commands));
  EXPECT_EQ(heard, (std::vector<std::vector<std::string>>{{"1", "2", "3"}, {"4"}}));
}

// A scripted tap at canvas coordinates reaches the button drawn there, through the camera.
TEST(ScriptPlayer, TapsLandWhereTheScreenshotShowsThem) {
  engine::World world(1);
  world.Provide(std::make_unique<engine::AssetStore>(std::filesystem::path(TESSERA_BINARY_DIR) / "assets"));
  engine::InstallRuntime(world, {.headless = true});
  engine::SceneObject* canvas = world.CreateObject("Canvas");
  canvas->SetSizeDelta({720, 1280});
  canvas->SetLocalScale(0.01f);
  engine::SceneObject* o = world.CreateObject("Button", canvas);
  engine::RectLayout r;
  r.anchorMin = r.anchorMax = {0, 1};  // 100 x 100 at the top-left corner
  r.pivot = {0, 1};
  r.sizeDelta = {100, 100};
  o->SetRect(r);
  o->AddComponent<engine::Image>("white");
  int clicks = 0;
  o->AddComponent<engine::Button>()->onClick.push_back([&] { ++clicks; });

  engine::ScriptPlayer player(world);
  const engine::ScriptParse miss = engine::ParseScript("tap 150 50\n");
  const engine::ScriptParse hit = engine::ParseScript("tap 50 50\ndrag 50 50 60 60 2\n");
  ASSERT_TRUE(player.Play(miss.commands));
  EXPECT_EQ(clicks, 0);
  ASSERT_TRUE(player.Play(hit.commands));
  EXPECT_EQ(clicks, 2);  // a short drag within the button still clicks

  // The dump's pivot is the button's top-left corner; its rectangle and centre say where it lies, and
  // a tap at that centre is a click.
  const nlohmann::json dump = nlohmann::json::parse(engine::DumpScene(world));
  const nlohmann::json& button = dump.at(0).at("children").at(0);
  ASSERT_EQ(button.at("name"), "Button");
  EXPECT_EQ(button.at("canvas"), nlohmann::json::parse("[0, 0]"));
  EXPECT_EQ(button.at("rect"), nlohmann::json::parse("[0, 0, 100, 100]"));
  EXPECT_EQ(button.at("centre"), nlohmann::json::parse("[50, 50]"));
  const engine::ScriptParse atCentre =
      engine::ParseScript("tap " + button.at("centre")[0].dump() + " " + button.at("centre")[1].dump() + "\n");
  ASSERT_TRUE(player.Play(atCentre.commands));
  EXPECT_EQ(clicks, 3);
}

// Texts may hold any bytes (typed, pasted, read from a file); the JSON writer throws on those that are
// not UTF-8, so the dump writes each such byte as \xNN and keeps every valid character as it is.
TEST(ScriptPlayer, TheDumpEscapesBytesThatAreNotUtf8) {
  struct Case {
    const char* text;
    const char* dumped;
  };
  const Case cases[] = {
      {"caf\xc3\xa9 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xf0\x9f\x98\x80"},  // two and four bytes
      {"\xff\xfe", "\\xFF\\xFE"},
      {"a\xc3", "a\\xC3"},                           // cut short at the end
      {"\xe2\x82x", "\\xE2\\x82x"},                  // cut short before a letter
      {"\xc0\xaf", "\\xC0\\xAF"},                    // an overlong "/"
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
  };
  for (const Case& k : cases) {
    engine::World world(1);
    engine::SceneObject* o = world.CreateObject(k.text);
    o->AddComponent<engine::Text>(k.text);
    std::string dump;
    ASSERT_NO_THROW(dump = engine::DumpScene(world)) << k.dumped;
    const nlohmann::json j = nlohmann::json::parse(dump, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << dump;
    EXPECT_EQ(j.at(0).at("text").get<std::string>(), k.dumped);
    EXPECT_EQ(j.at(0).at("name"), j.at(0).at("text"));
  }
}

// A window's script stops when the window closes: the frame hook says so, and nothing after it plays.
TEST(ScriptPlayer, AFrameHookThatSaysStopEndsTheScript) {
  engine::World world(1);
  engine::Input::Install(world);
  engine::ScriptPlayer player(world);
  int frames = 0;
  player.SetFrameHook([&] { return ++frames < 5; });
  ASSERT_TRUE(player.Play(engine::ParseScript("frames 3\nframes 10\nscreenshot /dev/full\n").commands));
  EXPECT_EQ(frames, 5);
  EXPECT_TRUE(player.Stopped());
}

}  // namespace
