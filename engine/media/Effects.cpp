/*
 * Times particle plays and schedules the removal of objects that expire.
 */
#include "engine/media/Effects.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {

float TrailEffect::sharedLifetime = 0.0f;

void ParticleEffect::Play() {
    playing_ = true;
    elapsed_ = 0;
    ++timesPlayed_;
}

void ParticleEffect::frame() {
    // With no positive duration no time is counted, so the play lasts until Stop().
    if (!playing_ || duration <= 0) return;
    elapsed_ += time().deltaTime;
    if (elapsed_ >= duration) playing_ = false;
}

void AutoDestroy::start() {
    scene().destroy(&gameObject(), seconds);
}

} // namespace eng
