/*
 * Plays a component's clip through the AudioDevice of its world and holds the ticket of the
 * current playback, with 0 for none. Play, Stop and Refresh act on that ticket, while PlayOneShot
 * lets its own go, so such a sound cannot be stopped or changed from here. Without a device the
 * calls do nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/scene/World.h"

namespace engine {

AudioDevice* AudioSource::Device() const { return GetWorld().Service<AudioDevice>(); }

void AudioSource::Play() {
  AudioDevice* device = Device();
  if (!device) return;
  // Comes before the checks below: playing again restarts the clip instead of doubling it, and a
  // disabled source falls silent.
  device->Stop(ticket_);
  ticket_ = 0;
  if (!IsActiveAndEnabled() || clipName_.empty()) return;
  if (auto clip = device->Clip(clipName_)) ticket_ = device->Play(*clip, Loudness(), loop);
}

void AudioSource::Stop() {
  if (AudioDevice* device = Device()) device->Stop(ticket_);
  ticket_ = 0;
}

bool AudioSource::IsPlaying() const {
  const AudioDevice* device = Device();
  return device && device->IsPlaying(ticket_);
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
  AudioDevice* device = Device();
  if (!device || !IsActiveAndEnabled()) return;
  if (auto c = device->Clip(clip)) device->Play(*c, Loudness() * volumeScale, false);
}

void AudioSource::Refresh() {
  if (AudioDevice* device = Device()) device->SetVolume(ticket_, Loudness());
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

// One-shots already started play on to their end.
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
