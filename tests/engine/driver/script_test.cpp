#include "engine/driver/Script.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/driver/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/uigfx/Image.h"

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
  for (const char* bad : {"press 1", "press a b", "drag 1 2 3", "drag 1 2 3 4 0", "wait -1", "frames x", "jump 1 2",
                          "back now", "screenshot", "type", "type ", "key", "key f13", "key ctrl+a ctrl+c"}) {
    const engine::ScriptParse p = engine::ParseScript(std::string("frames 1\n") + bad + "\n");
    EXPECT_FALSE(p.ok()) << bad;
    EXPECT_NE(p.error.find("line 2"), std::string::npos) << p.error;
    EXPECT_TRUE(p.commands.empty());
  }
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
  EXPECT_NE(engine::DumpScene(world).find("\"name\": \"Button\""), std::string::npos);
}

}  // namespace
