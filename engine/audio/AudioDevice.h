#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AssetStore;

// A decoded sound, shared by every source that plays it.
class AudioClip {
 public:
  AudioClip(std::string name, Mix_Chunk* chunk);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  Mix_Chunk* Chunk() const { return chunk_; }
  double LengthSeconds() const { return length_; }

 private:
  std::string name_;
  Mix_Chunk* chunk_;
  double length_ = 0;
};

// The sound output (SDL_mixer), a world service. If no device can be opened (no sound card, a
// failing driver), or `openDevice` is false (headless runs), everything stays silent; a failure is
// warned about once.
// The device, once open, stays open for the rest of the process: closing it waits for the audio
// thread to finish its buffer, and worlds come and go (every test, every start-up) far more often
// than the process does.
class AudioDevice {
 public:
  explicit AudioDevice(AssetStore* assets, bool openDevice = true);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsOpen() const { return open_; }

  // The mixer's output: a short buffer keeps a tap and its click close together.
  static constexpr int kRate = 44100;
  static constexpr int kBufferFrames = 512;
  // The time a sound started now waits at most before it is heard, from the mixer's actual rate; 0 when closed.
  double BufferLatencySeconds() const;

  // A clip by name from "Sound" (Sound/<name>.wav or .ogg), decoded once; null with a warning when
  // there is no such sound or it cannot be decoded (or the device is closed).
  std::shared_ptr<AudioClip> Clip(std::string_view name);

  // Starts a clip on a free channel; the returned ticket identifies this playback (0 if nothing plays).
  using Ticket = std::uint64_t;
  Ticket Play(const AudioClip& clip, float volume, bool loop);
  void Stop(Ticket ticket);
  bool IsPlaying(Ticket ticket) const;
  void SetVolume(Ticket ticket, float volume);
  void StopAll();
  // How many channels are sounding, one-shots included.
  int PlayingCount() const;

 private:
  int ChannelOf(Ticket ticket) const;

  AssetStore* assets_;
  bool open_ = false;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
  std::vector<std::string> missing_;
  std::vector<Ticket> channelTickets_;  // which playback owns each channel
  Ticket nextTicket_ = 1;
};

}  // namespace engine
