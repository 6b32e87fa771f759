#include "engine/media/AudioSource.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {

void AudioSource::playOneShot(const SoundClip& clip) {
    if (clip.empty()) return;
    ++playCount_;
    lastClip_ = clip.name;
    // Bounded so a headless run that nobody drains does not grow without end.
    if (pending_.size() < 64) pending_.push_back({clip.name, volume, pitch, world().time().time});
}

} // namespace eng
