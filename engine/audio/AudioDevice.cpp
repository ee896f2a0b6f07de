/*
 * Plays WAV clips through one SDL output that the whole process shares. Clip finds and decodes a
 * sound, Play puts its samples on a free voice and returns a ticket, and the audio callback mixes
 * the voices until they run out. A device may also start with its output closed: it then notes
 * clips undecoded and looping sounds as waiting, and OpenOutput later decodes the clips and starts
 * the loops under the tickets already given out. The voices are shared with the audio thread and
 * are touched under the device lock, whereas tickets, clips and waiting sounds are used outside
 * the callback only.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/assets/AssetStore.h"

namespace engine {

namespace {

constexpr int kChannels = 16;
constexpr int kFullVolume = 128;

// What the audio thread plays. Everything here is read and written with the device locked.
struct Voice {
  // Shared ownership keeps the samples alive while they sound, even if the clip is dropped
  // meanwhile.
  std::shared_ptr<const AudioClip::Samples> samples;
  std::size_t at = 0;  // the next sample
  bool loop = false;
  int volume = kFullVolume;
};

// SDL never gives out 0 as a device id, so 0 means that the output is not open; DeviceLock then
// does nothing.
SDL_AudioDeviceID device = 0;
std::array<Voice, kChannels> voices;

// Holds off the audio callback for the length of a scope. Mix takes no lock of its own because SDL
// already holds the device lock while it runs the callback.
class DeviceLock {
 public:
  DeviceLock() {
    if (device) SDL_LockAudioDevice(device);
  }
  ~DeviceLock() {
    if (device) SDL_UnlockAudioDevice(device);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
};

// Sums the sounding voices into `stream`, saturating; a voice that runs out stops, or starts over.
void Mix(void*, Uint8* stream, int bytes) {
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
  // Sums are 32 bits wide so that clipping happens once, after all voices are added: two samples
  // of 30000 make 60000 and are clamped to 32767. Sixteen voices at full scale reach about 524288,
  // far below overflow. Longer requests are mixed in blocks of 4096 samples.
  std::array<std::int32_t, 4096> sum{};
  for (std::size_t done = 0; done < count;) {
    const std::size_t n = std::min(sum.size(), count - done);
    std::fill(sum.begin(), sum.begin() + static_cast<std::ptrdiff_t>(n), 0);
    for (Voice& v : voices) {
      if (!v.samples) continue;
      const AudioClip::Samples& s = *v.samples;
      for (std::size_t i = 0; i < n && v.samples; ++i) {
        if (v.at >= s.size()) {
          // The wrap happens inside the block, so a loop continues without a gap. An empty clip
          // stops even when looping, since there would be no sample to read at position 0.
          if (!v.loop || s.empty()) {
            v.samples.reset();
            break;
          }
          v.at = 0;
        }
        // At volume 64 a sample of 1000 adds 1000 * 64 / 128 = 500.
        sum[i] += s[v.at++] * v.volume / kFullVolume;
      }
    }
    for (std::size_t i = 0; i < n; ++i) out[done + i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    done += n;
  }
}

// Opens the output once per process; later worlds find it open. False (logged) when it cannot be opened.
bool OpenDeviceOnce() {
  if (device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("sound off: audio unavailable ({})", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = AudioDevice::kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = AudioDevice::kBufferFrames;
  want.callback = Mix;
  SDL_AudioSpec have{};
  // Exactly this format: SDL converts for the hardware if it must.
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device) {
    spdlog::warn("sound off: audio device could not be opened ({})", SDL_GetError());
    // Balances the init above, so a later attempt starts afresh.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens a device paused; the callback does not run until this call.
  SDL_PauseAudioDevice(device, 0);
  spdlog::debug("audio open on driver {}", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
  return true;
}

// Maps 0..1 to 0..128 and clamps what lies outside: 0.5 gives 64, and 2.0 gives 128.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * kFullVolume)); }

// `bytes` (a WAV file) as 16-bit stereo samples at the output's rate; nullopt with `why` otherwise.
std::optional<AudioClip::Samples> DecodeWav(const std::string& bytes, std::string& why) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec wav{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close the source, whether or not loading succeeds.
  if (!source || !SDL_LoadWAV_RW(source, 1, &wav, &data, &length)) {
    why = std::string("cannot be decoded: ") + SDL_GetError();
    return std::nullopt;
  }
  const int frameBytes = (SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
  const double seconds = frameBytes > 0 && wav.freq > 0 ? double(length) / frameBytes / wav.freq : 0;
  // Estimates the converted size, 4 bytes per stereo frame, before converting, because conversion
  // can enlarge a small file greatly: 8-bit mono at half the output rate grows from 1 byte to 8.
  if (seconds * AudioDevice::kRate * 4 > double(AudioDevice::kMaxClipBytes)) {
    SDL_FreeWAV(data);
    why = "cannot be decoded: it would take more than " + std::to_string(AudioDevice::kMaxClipBytes) + " bytes";
    return std::nullopt;
  }
  SDL_AudioStream* stream =
      SDL_NewAudioStream(wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 2, AudioDevice::kRate);
  AudioClip::Samples samples;
  // The flush pushes out the samples the converter holds back for resampling; without it the end
  // of the sound would be missing.
  const bool put =
      stream && SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
  SDL_FreeWAV(data);
  if (put) {
    samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(std::int16_t));
    const int got = SDL_AudioStreamGet(stream, samples.data(), static_cast<int>(samples.size() * sizeof(std::int16_t)));
    samples.resize(got > 0 ? static_cast<std::size_t>(got) / sizeof(std::int16_t) : 0);
  }
  if (stream) SDL_FreeAudioStream(stream);
  if (!put || samples.empty()) {
    why = std::string("cannot be decoded: ") + (put ? "no samples" : SDL_GetError());
    return std::nullopt;
  }
  return samples;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::shared_ptr<const Samples> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

// The samples are interleaved stereo, hence the division by 2. A clip not yet decoded has length
// 0.
double AudioClip::LengthSeconds() const {
  return samples_ ? static_cast<double>(samples_->size()) / 2 / AudioDevice::kRate : 0;
}

AudioDevice::AudioDevice(AssetStore* assets, bool openDevice)
    : AudioDevice(assets, openDevice ? Start::Now : Start::Never) {}

// Never, or Now with an output that fails to open, leaves taking_ false, and Clip and Play then
// answer with nothing. Any other start accepts sounds while open_ is still false.
AudioDevice::AudioDevice(AssetStore* assets, Start start) : assets_(assets) {
  if (start == Start::Never || (start == Start::Now && !OpenDeviceOnce())) return;
  open_ = start == Start::Now;
  taking_ = true;
  channelTickets_.assign(kChannels, 0);
}

bool AudioDevice::OpenOutput() {
  if (open_ || !taking_) return open_;
  if (!OpenDeviceOnce()) {
    // StopAll does nothing once taking_ is false, so the flag is cleared after it. From then on
    // this device stays silent, and further calls return false at the top.
    StopAll();
    clips_.clear();
    undecoded_.clear();
    taking_ = false;
    return false;
  }
  open_ = true;
  // Decoding must come before the waiting loops start, since their clips have no samples until
  // then. A loop whose clip fails to decode is skipped below.
  Prepare();
  std::vector<Waiting> waiting;
  waiting.swap(waiting_);
  for (const Waiting& w : waiting) {
    if (w.clip->GetSamples()) StartVoice(*w.clip, w.volume, true, w.ticket);
  }
  return true;
}

void AudioDevice::Prepare() {
  std::map<std::string, std::filesystem::path, std::less<>> undecoded;
  undecoded.swap(undecoded_);
  for (const auto& [name, file] : undecoded) {
    const auto it = clips_.find(name);
    // A clip that cannot be decoded leaves the cache, so Clip does not hand it out again.
    if (it != clips_.end() && !Decode(*it->second, file)) clips_.erase(it);
  }
}

AudioDevice::~AudioDevice() {
  if (!taking_) return;
  // The device stays open (see the header); only what this world played goes.
  StopAll();
  clips_.clear();
}

double AudioDevice::BufferLatencySeconds() const { return open_ ? static_cast<double>(kBufferFrames) / kRate : 0; }

// The list of names does more than silence repeated warnings: Clip also reads it to refuse failed
// sounds while the output is closed.
void AudioDevice::WarnOnce(std::string_view name, const std::string& why) {
  if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) return;
  missing_.emplace_back(name);
  spdlog::warn("sound \"{}\": {}", name, why);
}

bool AudioDevice::Decode(AudioClip& clip, const std::filesystem::path& file) {
  // Through the assets' size-capped read, like every other asset.
  const std::optional<std::string> bytes = AssetStore::ReadAsset(file);
  if (!bytes) {
    WarnOnce(clip.Name(), "cannot be read or is larger than " + std::to_string(AssetStore::kMaxAssetBytes) + " bytes");
    return false;
  }
  std::string why;
  std::optional<AudioClip::Samples> samples = DecodeWav(*bytes, why);
  if (!samples) {
    WarnOnce(clip.Name(), why);
    return false;
  }
  // Fills in the existing object, so whoever obtained the clip before it was decoded sees the
  // samples too.
  clip.samples_ = std::make_shared<const AudioClip::Samples>(std::move(*samples));
  return true;
}

std::shared_ptr<AudioClip> AudioDevice::Clip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  if (!taking_) return nullptr;
  const auto file = assets_ ? assets_->Resolve("Sound/" + std::string(name), {".wav"}) : std::nullopt;
  if (!file) {
    WarnOnce(name, "not found under Sound/");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(std::string(name), nullptr);
  if (!open_) {
    // One that failed to decode stays failed until the output opens.
    if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) return nullptr;
    undecoded_.emplace(std::string(name), *file);
  } else if (!Decode(*clip, *file)) {
    return nullptr;
  }
  clips_.emplace(std::string(name), clip);
  return clip;
}

int AudioDevice::ChannelOf(Ticket ticket) const {
  // Pointers to the ticket entries are not needed here: ticket 0 marks a channel without a sound,
  // and without this check it would match the first such channel.
  if (ticket == 0) return -1;
  for (std::size_t i = 0; i < channelTickets_.size(); ++i) {
    if (channelTickets_[i] == ticket) return static_cast<int>(i);
  }
  return -1;
}

AudioDevice::Ticket AudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  if (!taking_) return 0;
  if (!open_) {
    const auto it = clips_.find(clip.Name());
    // Before the output opens only loops are worth keeping; a one-shot sound would come too late
    // and gets ticket 0. The clip must be the very object in the cache, because the waiting entry
    // needs shared ownership of it.
    if (!loop || it == clips_.end() || it->second.get() != &clip) return 0;
    waiting_.push_back({nextTicket_, it->second, MixVolume(volume)});
    return nextTicket_++;
  }
  if (!clip.GetSamples()) return 0;
  return StartVoice(clip, MixVolume(volume), loop, nextTicket_++);
}

// Takes the first voice without samples and returns 0 when all 16 are busy; a playing sound is not
// cut off. Overwriting the channel's ticket makes the ticket of its finished predecessor unknown
// to ChannelOf.
AudioDevice::Ticket AudioDevice::StartVoice(const AudioClip& clip, int volume, bool loop, Ticket ticket) {
  DeviceLock lock;
  std::size_t channel = 0;
  while (channel < voices.size() && voices[channel].samples) ++channel;
  if (channel == voices.size()) {
    spdlog::debug("sound \"{}\" not played: all {} channels are busy", clip.Name(), kChannels);
    return 0;
  }
  voices[channel] = Voice{clip.GetSamples(), 0, loop, volume};
  channelTickets_[channel] = ticket;
  return ticket;
}

void AudioDevice::Stop(Ticket ticket) {
  // Removing the waiting entry keeps a loop stopped early from starting when the output opens.
  std::erase_if(waiting_, [ticket](const Waiting& w) { return w.ticket == ticket; });
  const int channel = ChannelOf(ticket);
  if (channel < 0) return;
  DeviceLock lock;
  voices[static_cast<std::size_t>(channel)].samples.reset();
  channelTickets_[static_cast<std::size_t>(channel)] = 0;
}

bool AudioDevice::IsPlaying(Ticket ticket) const {
  if (ticket != 0 &&
      std::any_of(waiting_.begin(), waiting_.end(), [ticket](const Waiting& w) { return w.ticket == ticket; })) {
    return true;
  }
  const int channel = ChannelOf(ticket);
  if (channel < 0) return false;
  DeviceLock lock;
  // A sound that ran out leaves its ticket on the channel, so the ticket alone proves nothing; the
  // samples show whether it still sounds.
  return voices[static_cast<std::size_t>(channel)].samples != nullptr;
}

void AudioDevice::SetVolume(Ticket ticket, float volume) {
  for (Waiting& w : waiting_) {
    // A loop that is still waiting will start at this new volume.
    if (w.ticket == ticket) w.volume = MixVolume(volume);
  }
  const int channel = ChannelOf(ticket);
  if (channel < 0) return;
  DeviceLock lock;
  voices[static_cast<std::size_t>(channel)].volume = MixVolume(volume);
}

int AudioDevice::PlayingCount() const {
  if (!taking_) return 0;
  DeviceLock lock;
  // Loops waiting for the output count as playing, in line with IsPlaying.
  return static_cast<int>(waiting_.size()) +
         static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.samples; }));
}

void AudioDevice::StopAll() {
  if (!taking_) return;
  waiting_.clear();
  DeviceLock lock;
  for (Voice& v : voices) v.samples.reset();
  std::fill(channelTickets_.begin(), channelTickets_.end(), 0);
}

}  // namespace engine
