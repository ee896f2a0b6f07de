#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/assets/AssetStore.h"

namespace engine {

namespace {
constexpr int kChannels = 16;

// Opens the mixer once per process; later worlds find it open. False (logged) when it cannot be opened.
bool OpenMixerOnce() {
  static bool open = false;
  if (open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("sound off: audio unavailable ({})", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(AudioDevice::kRate, AUDIO_S16SYS, 2, AudioDevice::kBufferFrames) != 0) {
    spdlog::warn("sound off: audio device could not be opened ({})", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open = true;
  Mix_AllocateChannels(kChannels);
  spdlog::debug("audio open on driver {}", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
  return true;
}

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk) : name_(std::move(name)), chunk_(chunk) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (chunk_ && Mix_QuerySpec(&rate, &format, &channels) && rate > 0 && channels > 0) {
    const int bytesPerSample = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    length_ = static_cast<double>(chunk_->alen) / (bytesPerSample * rate);
  }
}

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(chunk_);
}

AudioDevice::AudioDevice(AssetStore* assets, bool openDevice) : assets_(assets) {
  if (!openDevice || !OpenMixerOnce()) return;
  open_ = true;
  channelTickets_.assign(kChannels, 0);
}

AudioDevice::~AudioDevice() {
  if (!open_) return;
  // The device stays open (see the header); only what this world played goes.
  Mix_HaltChannel(-1);
  clips_.clear();
}

double AudioDevice::BufferLatencySeconds() const {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!open_ || !Mix_QuerySpec(&rate, &format, &channels) || rate <= 0) return 0;
  return static_cast<double>(kBufferFrames) / rate;
}

std::shared_ptr<AudioClip> AudioDevice::Clip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  if (!open_) return nullptr;
  auto once = [this, name](const std::string& why) {
    if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) return;
    missing_.emplace_back(name);
    spdlog::warn("sound \"{}\": {}", name, why);
  };
  const auto file = assets_ ? assets_->Resolve("Sound/" + std::string(name), {".wav", ".ogg"}) : std::nullopt;
  if (!file) {
    once("not found under Sound/");
    return nullptr;
  }
  // Through the assets' size-capped read, like every other asset.
  const std::optional<std::string> bytes = AssetStore::ReadAsset(*file);
  if (!bytes) {
    once("cannot be read or is larger than " + std::to_string(AssetStore::kMaxAssetBytes) + " bytes");
    return nullptr;
  }
  SDL_RWops* source = bytes->size() <= static_cast<std::size_t>(std::numeric_limits<int>::max())
                          ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))
                          : nullptr;
  Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
  if (!chunk) {
    once(std::string("cannot be decoded: ") + Mix_GetError());
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(std::string(name), chunk);
  clips_.emplace(std::string(name), clip);
  return clip;
}

int AudioDevice::ChannelOf(Ticket ticket) const {
  if (ticket == 0) return -1;
  for (std::size_t i = 0; i < channelTickets_.size(); ++i) {
    if (channelTickets_[i] == ticket) return static_cast<int>(i);
  }
  return -1;
}

AudioDevice::Ticket AudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  if (!open_ || !clip.Chunk()) return 0;
  const int channel = Mix_PlayChannel(-1, clip.Chunk(), loop ? -1 : 0);
  if (channel < 0) {
    spdlog::debug("sound \"{}\" not played: {}", clip.Name(), Mix_GetError());
    return 0;
  }
  Mix_Volume(channel, MixVolume(volume));
  if (static_cast<std::size_t>(channel) >= channelTickets_.size())
    channelTickets_.resize(static_cast<std::size_t>(channel) + 1, 0);
  const Ticket ticket = nextTicket_++;
  channelTickets_[static_cast<std::size_t>(channel)] = ticket;
  return ticket;
}

void AudioDevice::Stop(Ticket ticket) {
  const int channel = ChannelOf(ticket);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelTickets_[static_cast<std::size_t>(channel)] = 0;
}

bool AudioDevice::IsPlaying(Ticket ticket) const {
  const int channel = ChannelOf(ticket);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void AudioDevice::SetVolume(Ticket ticket, float volume) {
  const int channel = ChannelOf(ticket);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

int AudioDevice::PlayingCount() const { return open_ ? Mix_Playing(-1) : 0; }

void AudioDevice::StopAll() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  std::fill(channelTickets_.begin(), channelTickets_.end(), 0);
}

}  // namespace engine
