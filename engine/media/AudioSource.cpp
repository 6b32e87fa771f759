#include "engine/media/AudioSource.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {

void AudioSource::playOneShot(const SoundClip& clip) {
    if (clip.empty()) return;
    ++playCount_;
    lastClip_ = clip.name;
    world().events().raise(SoundPlayed{clip.name, volume, pitch, world().time().time});
}

} // namespace eng
