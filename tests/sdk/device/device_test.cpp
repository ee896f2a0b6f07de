/*
 * Checks how a JSON device description turns into simulated platform services, and what happens
 * when the description is bad. The first tests parse text directly with DeviceConfig; the others
 * install the services into a World, call them, and look at the journal file they leave. Answers
 * such as a share result arrive as the world is stepped, so a test has to advance time before it
 * reads them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/World.h"
#include "sdk/bridge/Activity.h"
#include "sdk/device/DeviceConfig.h"
#include "sdk/device/DeviceServices.h"
#include "sdk/device/SimulatedDevice.h"
#include "sdk/online/OnlineConfig.h"
#include "sdk/share/ShareService.h"

namespace {

using sdk::DeviceConfig;

// The folder is named after the process and the running test and is emptied first, so tests do not
// see each other's files. It must be called from inside a test, since current_test_info() is null
// elsewhere.
std::filesystem::path TempDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = std::filesystem::temp_directory_path() /
             ("tessera-sdk-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "." + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(DeviceConfig, TextThatIsNotAnObjectGivesNoDevice) {
  // The first two are not valid JSON; the last three are, but their top level is not an object.
  for (const char* text : {"", "{", "[1]", "\"device\"", "null"}) {
    EXPECT_FALSE(DeviceConfig::Parse(text, "test").has_value()) << text;
  }
}

TEST(DeviceConfig, MembersOfTheWrongKindKeepTheirDefaultsAndTheRestIsUsed) {
  // Each bad member falls back alone: "fills" stays true, a loadDelay of -4 becomes 1 and
  // videoSeconds of 0 becomes 15, while the valid loadErrors of 2 is kept. The number 5 is dropped
  // from "installed" without losing its neighbours.
  const auto c = DeviceConfig::Parse(R"({
    "online": {"params": {"ad_provider": "admob=1", "times": 3}},
    "networks": {"admob": {"fills": "yes", "loadDelay": -4, "loadErrors": 2},
                 "vg": {"video": "maybe", "videoSeconds": 0},
                 "fb": 7},
    "share": "sometimes",
    "installed": ["com.a", 5, "com.b"]
  })",
                                     "test");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->onlineParams, (std::map<std::string, std::string>{{"ad_provider", "admob=1"}}));
  const sdk::NetworkBehaviour* admob = c->Network("admob");
  ASSERT_NE(admob, nullptr);
  EXPECT_TRUE(admob->fills);
  EXPECT_EQ(admob->loadDelay, 1);
  EXPECT_EQ(admob->loadErrors, 2);
  EXPECT_EQ(c->Network("vg")->video, "complete");
  EXPECT_EQ(c->Network("vg")->videoSeconds, 15);
  // A network whose value is not an object still exists with defaults; only one that is not named
  // at all, like "u3d", gives null.
  EXPECT_TRUE(c->Network("fb")->fills);
  EXPECT_EQ(c->Network("u3d"), nullptr);
  EXPECT_EQ(c->share, "success");
  EXPECT_EQ(c->installed, (std::vector<std::string>{"com.a", "com.b"}));
}

TEST(DeviceServices, AnUnreadableDeviceFileLeavesThePlatformWithoutServicesAndWritesNoJournal) {
  const auto dir = TempDir();
  // Null stands for no device file at all. The cast gives both list elements one type, which the
  // loop needs to deduce the list.
  for (const char* content : {static_cast<const char*>(nullptr), "not json"}) {
    engine::World world(1);
    std::optional<std::filesystem::path> file;
    if (content) {
      file = dir / "device.json";
      std::ofstream(*file) << content;
    }
    sdk::InstallDeviceServices(world, file, dir);
    EXPECT_FALSE(world.Service<sdk::OnlineConfig>()->Available());
    EXPECT_FALSE(world.Service<sdk::Activity>()->Available());
    EXPECT_EQ(world.Service<sdk::SimulatedDevice>(), nullptr);
    // A call on the unavailable activity must do no harm and, as checked below, must not create a
    // journal.
    world.Service<sdk::Activity>()->MoveTaskToBack();
    world.Step(0.1);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "device-journal.jsonl"));
  std::filesystem::remove_all(dir);
}

TEST(DeviceServices, EveryCallIsAJournalLineAndLinksOtherThanWebOrStoreAreRefused) {
  const auto dir = TempDir();
  {
    engine::World world(1);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // services read it.
    std::ofstream(dir / "device.json") << R"({"share": "cancel", "installed": ["com.friend"],
                                             "journal": ")" +
                                              (dir / "calls.jsonl").string() + "\"}";
    sdk::InstallDeviceServices(world, dir / "device.json", dir);
    auto& activity = *world.Service<sdk::Activity>();
    EXPECT_TRUE(activity.IsPackageInstalled("com.friend"));
    EXPECT_FALSE(activity.IsPackageInstalled("com.other"));
    EXPECT_TRUE(activity.OpenLink("market://details?id=com.friend"));
    EXPECT_FALSE(activity.OpenLink("file:///etc/passwd"));
    EXPECT_FALSE(activity.OpenLink("intent://x"));
    std::optional<sdk::ShareResult> result;
    world.Service<sdk::ShareService>()->ShareLink("https://x.example", "", "", "",
                                                  [&](const sdk::ShareResult& r) { result = r; });
    // Forty steps of 1/60 s make about 0.67 s, enough to pass the half second that the result
    // takes at least.
    for (int i = 0; i < 40; ++i) world.Step(1.0 / 60);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->cancelled);
    EXPECT_TRUE(result->error.empty());
  }
  std::vector<nlohmann::json> lines;
  std::ifstream in(dir / "calls.jsonl");
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // Two package queries, three links, the share call and its result make seven lines in call
  // order, so index 3 is the refused file link. Refused calls are logged too.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0]["service"], "activity");
  EXPECT_EQ(lines[0]["call"], "isPackageInstalled");
  EXPECT_EQ(lines[0]["installed"], true);
  EXPECT_EQ(lines[3]["url"], "file:///etc/passwd");
  EXPECT_EQ(lines[3]["opened"], false);
  EXPECT_EQ(lines[5]["call"], "shareLink");
  EXPECT_EQ(lines[6]["call"], "result");
  EXPECT_EQ(lines[6]["outcome"], "cancel");
  EXPECT_GE(lines[6]["t"].get<double>(), 0.5);
  EXPECT_FALSE(std::filesystem::exists(dir / "device-journal.jsonl"));
  std::filesystem::remove_all(dir);
}

}  // namespace
