#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/assets/AssetStore.h"
#include "engine/scene/World.h"
#include "tests/engine/render/LogCapture.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// The dummy audio driver consumes sound in real time, so a looping clip stays playing until stopped.
class Audio : public ::testing::Test {
 protected:
  // The store comes first because the device takes a pointer to it. The world owns both, so the
  // raw pointers hold only as long as world_ does.
  Audio() {
    assets_ = world_.Provide(std::make_unique<AssetStore>(TESSERA_SOURCE_DIR "/assets"));
    device_ = world_.Provide(std::make_unique<AudioDevice>(assets_));
  }

  AudioSource* Source(const char* clip, bool loop = true) {
    auto* source = world_.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->loop = loop;
    return source;
  }

  World world_{1};
  AssetStore* assets_ = nullptr;
  AudioDevice* device_ = nullptr;
};

// A tap's click waits at most one buffer: 512 frames at 44.1 kHz is under 12 ms.
TEST_F(Audio, MixerRunsWithAShortBuffer) {
  ASSERT_TRUE(device_->IsOpen());
  EXPECT_LT(device_->BufferLatencySeconds(), 0.012);
}

TEST_F(Audio, ShippedClipsDecode) {
  ASSERT_TRUE(device_->IsOpen());
  for (const char* name :
       {"se_btnclick", "se_blockup", "se_blockdown", "se_blockwrong", "se_blockani", "bgm_menu", "bgm_play"}) {
    auto clip = device_->Clip(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->LengthSeconds(), 0.03) << name;
    EXPECT_EQ(device_->Clip(name), clip) << "decoded once";
  }
  EXPECT_GT(device_->Clip("bgm_menu")->LengthSeconds(), 4.0);
}

TEST_F(Audio, PlayStopAndSwitchingOffStopsTheSource) {
  AudioSource* music = Source("bgm_menu");
  EXPECT_FALSE(music->IsPlaying());
  music->Play();
  EXPECT_TRUE(music->IsPlaying());
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());

  // Play is called again before each way of switching off, so that there is a running sound to
  // stop.
  music->Play();
  music->SetEnabled(false);
  EXPECT_FALSE(music->IsPlaying());
  music->Play();  // a disabled source stays quiet
  EXPECT_FALSE(music->IsPlaying());
  // Without this the next Play would do nothing and the last check would pass for the wrong
  // reason.
  music->SetEnabled(true);

  music->Play();
  music->Object().SetActive(false);
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(Audio, OneShotsDoNotTakeOverTheSourcesOwnPlayback) {
  AudioSource* source = Source("bgm_play");
  source->Play();
  source->PlayOneShot("se_btnclick");
  source->PlayOneShot("se_blockdown");
  EXPECT_TRUE(source->IsPlaying());
  // Another source playing does not make this one look busy.
  AudioSource* other = Source("bgm_menu");
  other->Play();
  // Both sources are playing at this point, so stopping one and asking both shows that each tracks
  // its own playback.
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(other->IsPlaying());
}

TEST_F(Audio, DestroyingAPlayingSourceStopsIt) {
  AudioSource* music = Source("bgm_menu");
  music->Play();
  EXPECT_EQ(device_->PlayingCount(), 1);
  world_.Destroy(&music->Object());
  // Asked of the device, because music belongs to the object just destroyed and must not be used
  // any more.
  EXPECT_EQ(device_->PlayingCount(), 0);
}

TEST_F(Audio, UnknownClipIsWarnedOnceAndStaysSilent) {
  testing::LogCapture log;
  AudioSource* source = Source("no_such_sound");
  source->Play();
  source->Play();
  source->PlayOneShot("no_such_sound");
  EXPECT_FALSE(source->IsPlaying());
  // Three attempts must give one warning; counting only lines with the clip's name keeps unrelated
  // warnings out.
  int warnings = 0;
  for (const auto& line : log.Lines())
    warnings += line.rfind("warning", 0) == 0 && line.find("no_such_sound") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// Sounds are read through the assets' size-capped read, never by path: a clip that is not a readable
// sound file of at most 32 MB is warned about and stays silent; a real one plays.
TEST_F(Audio, OnlySoundFilesWithinTheAssetCapDecode) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    bool plays;
    // Must be set when plays is false, as the log check below searches for it.
    const char* logged;
  };
  const std::filesystem::path shipped = TESSERA_SOURCE_DIR "/assets/Sound/se_btnclick.wav";
  // The FIFO has to be turned down by its file type: a plain open for reading blocks until a
  // writer appears, and the test would hang.
  const Case cases[] = {
      {"a shipped clip", [&](const auto& f) { std::filesystem::copy_file(shipped, f); }, true, nullptr},
      {"bytes that are no sound", [](const auto& f) { testing::WriteText(f, "RIFF but not really"); }, false,
       "cannot be decoded"},
      {"a real clip grown past 32 MB",
       [&](const auto& f) {
         std::filesystem::copy_file(shipped, f);
         std::filesystem::resize_file(f, AssetStore::kMaxAssetBytes + 1);  // sparse: costs no disk
       },
       false, "larger than"},
      {"a FIFO", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, false, "not found"},
  };
  for (const Case& c : cases) {
    // Each case gets its own folder, store and device, since a device keeps the clips it has
    // decoded and all cases use the same clip name.
    testing::ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "Sound");
    c.make(dir.Path() / "Sound" / "clip.wav");
    AssetStore store(dir.Path());
    AudioDevice device(&store);
    testing::LogCapture log;
    const auto clip = device.Clip("clip");
    if (c.plays) {
      ASSERT_NE(clip, nullptr) << c.name;
      EXPECT_GT(clip->LengthSeconds(), 0) << c.name;
    } else {
      EXPECT_EQ(clip, nullptr) << c.name;
      EXPECT_TRUE(log.Has("warning", c.logged)) << c.name << " should say \"" << c.logged << "\"";
    }
  }
}

// A page opens its output on the first touch: the music (a loop) is taken before it and starts with the
// output; a one-shot before it is not played (it would be heard late); clips decode only once asked to.
TEST(AudioOnRequest, TakesLoopsBeforeTheOutputAndDecodesLater) {
  testing::LogCapture log;
  testing::ScratchDir dir;
  std::filesystem::create_directories(dir.Path() / "Sound");
  std::filesystem::copy_file(TESSERA_SOURCE_DIR "/assets/Sound/bgm_play.wav", dir.Path() / "Sound" / "music.wav");
  testing::WriteText(dir.Path() / "Sound" / "broken.wav", "RIFF but not really");
  World world(1);
  auto* assets = world.Provide(std::make_unique<AssetStore>(dir.Path()));
  auto* device = world.Provide(std::make_unique<AudioDevice>(assets, AudioDevice::Start::OnRequest));
  EXPECT_FALSE(device->IsOpen());
  auto* music = world.CreateObject("Music")->AddComponent<AudioSource>();
  music->SetClip("music");
  music->loop = true;
  music->Play();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(device->Clip("music")->GetSamples(), nullptr) << "decoded before anything asked for it";
  const auto broken = device->Clip("broken");
  ASSERT_NE(broken, nullptr) << "a clip that exists is taken before it is decoded";
  EXPECT_EQ(device->Play(*broken, 1.0f, false), 0u) << "a one-shot before the output";
  EXPECT_EQ(device->Clip("missing"), nullptr);
  EXPECT_TRUE(log.Has("warning", "not found"));

  device->Prepare();
  EXPECT_NE(device->Clip("music")->GetSamples(), nullptr);
  EXPECT_TRUE(log.Has("warning", "cannot be decoded"));
  EXPECT_EQ(device->Clip("broken"), nullptr) << "a clip that does not decode is dropped";

  ASSERT_TRUE(device->OpenOutput());
  EXPECT_TRUE(device->IsOpen());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(device->PlayingCount(), 1);
  EXPECT_TRUE(device->OpenOutput()) << "a second touch finds it open";
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
}

TEST(AudioWithoutDevice, WarnsAndStaysSilent) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = previous ? previous : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    testing::LogCapture log;
    World world(1);
    auto* assets = world.Provide(std::make_unique<AssetStore>(TESSERA_SOURCE_DIR "/assets"));
    auto* device = world.Provide(std::make_unique<AudioDevice>(assets));
    EXPECT_FALSE(device->IsOpen());
    EXPECT_TRUE(log.Has("warning", "sound off"));
    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip("bgm_menu");
    source->Play();
    source->PlayOneShot("se_btnclick");
    EXPECT_FALSE(source->IsPlaying());
  }
  // An output asked for on the first touch that cannot open drops what it took and stays silent.
  {
    testing::LogCapture log;
    World world(1);
    auto* assets = world.Provide(std::make_unique<AssetStore>(TESSERA_SOURCE_DIR "/assets"));
    auto* device = world.Provide(std::make_unique<AudioDevice>(assets, AudioDevice::Start::OnRequest));
    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip("bgm_menu");
    source->loop = true;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(device->OpenOutput());
    EXPECT_TRUE(log.Has("warning", "sound off"));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
  }
  // Without any device service at all the source is silent too.
  {
    World world(1);
    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip("bgm_menu");
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
  }
  if (previous) {
    ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    ::unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
}  // namespace engine
