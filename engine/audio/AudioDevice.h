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
// failing driver) it logs a warning once and everything stays silent.
class AudioDevice {
 public:
  explicit AudioDevice(AssetStore* assets);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsOpen() const { return open_; }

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
