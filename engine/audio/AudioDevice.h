#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetStore;

// A decoded sound, shared by every source that plays it: 16-bit stereo samples at the output's rate.
// Until an output that opens on request is open, a clip may have no samples yet (see AudioDevice).
class AudioClip {
 public:
  using Samples = std::vector<std::int16_t>;
  AudioClip(std::string name, std::shared_ptr<const Samples> samples);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  const std::shared_ptr<const Samples>& GetSamples() const { return samples_; }
  double LengthSeconds() const;

 private:
  friend class AudioDevice;
  std::string name_;
  std::shared_ptr<const Samples> samples_;
};

// The sound output: SDL's audio device with a small mixer of our own, which plays WAV files (the only
// kind the game ships; SDL_mixer brought MIDI, tracker and Ogg decoders and their 18 libraries to every
// start). A world service. If no device can be opened (no sound card, a
// failing driver), or `openDevice` is false (headless runs), everything stays silent; a failure is
// warned about once.
// The device, once open, stays open for the rest of the process: closing it waits for the audio
// thread to finish its buffer, and worlds come and go (every test, every start-up) far more often
// than the process does.
class AudioDevice {
 public:
  // When the output opens. A page opens it on the first touch (OpenOutput): a browser lets it sound only
  // after one, and making its audio context takes a noticeable part of the start. Until then loops (the
  // music) are taken and start with the output; a one-shot is not played (it would be heard late), and
  // clips are decoded only by Prepare or OpenOutput, off the first frame.
  enum class Start { Never, Now, OnRequest };
  explicit AudioDevice(AssetStore* assets, bool openDevice = true);
  AudioDevice(AssetStore* assets, Start start);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsOpen() const { return open_; }
  // Opens an output started OnRequest; true when it is open. A failure is warned about and leaves the
  // device silent.
  bool OpenOutput();
  // Decodes the clips asked for so far that are not decoded yet (a page calls it once its screen is still).
  void Prepare();

  // The mixer's output: a short buffer keeps a tap and its click close together. A page mixes on its
  // main thread, once a buffer: twice the buffer halves what the music costs a still screen.
  static constexpr int kRate = 44100;
#ifdef __EMSCRIPTEN__
  static constexpr int kBufferFrames = 1024;
#else
  static constexpr int kBufferFrames = 512;
#endif
  // A clip is refused when decoded it would take more than this (a small file of 8 kHz samples grows
  // more than tenfold at the output's rate).
  static constexpr std::size_t kMaxClipBytes = 64u << 20;
  // The time a sound started now waits at most before it is heard, from the mixer's actual rate; 0 when closed.
  double BufferLatencySeconds() const;

  // A clip by name from "Sound" (Sound/<name>.wav), decoded once; null with a warning when
  // there is no such sound or it cannot be decoded (or the device is silent).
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
  bool Decode(AudioClip& clip, const std::filesystem::path& file);
  Ticket StartVoice(const AudioClip& clip, int volume, bool loop, Ticket ticket);
  void WarnOnce(std::string_view name, const std::string& why);

  // Loops played before the output opened, started when it opens.
  struct Waiting {
    Ticket ticket;
    std::shared_ptr<AudioClip> clip;
    int volume;
  };
  std::vector<Waiting> waiting_;
  std::map<std::string, std::filesystem::path, std::less<>> undecoded_;  // clip name -> its file

  AssetStore* assets_;
  bool open_ = false;
  bool taking_ = false;  // sounds are taken: the output is open, or opens on request
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
  std::vector<std::string> missing_;
  std::vector<Ticket> channelTickets_;  // which playback owns each channel
  Ticket nextTicket_ = 1;
};

}  // namespace engine
