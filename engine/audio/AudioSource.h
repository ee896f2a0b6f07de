#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

namespace engine {

// Plays sounds for its object through the world's AudioDevice. Disabling the component or its
// object, or destroying it, stops what it plays. Without a device, or with an unknown clip, it
// stays silent (a warning is logged by the device).
class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)

 public:
  AudioSource() = default;
  AudioSource(const AudioSource& o)
      : Component(o),
        volume(o.volume),
        loop(o.loop),
        mute(o.mute),
        playOnEnable(o.playOnEnable),
        clipName_(o.clipName_) {}

  float volume = 1;
  bool loop = false;
  bool mute = false;  // plays on but is not heard
  bool playOnEnable = false;

  // The clip by name from "Sound"; takes effect at the next Play.
  void SetClip(std::string name) { clipName_ = std::move(name); }
  const std::string& ClipName() const { return clipName_; }

  void Play();
  void Stop();
  bool IsPlaying() const;
  // Plays `clip` once alongside whatever this source plays; Stop does not cut it off.
  void PlayOneShot(const std::string& clip, float volumeScale = 1);
  // Applies a changed volume or mute to what is playing.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioDevice* Device() const;
  float Loudness() const { return mute ? 0 : volume; }

  std::string clipName_;
  AudioDevice::Ticket ticket_ = 0;
};

}  // namespace engine
