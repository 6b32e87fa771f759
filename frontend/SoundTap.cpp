#include "frontend/SoundTap.h"

#include "engine/core/GameObject.h"

namespace fe {

void SoundTap::drain(const eng::Scene& scene) {
    for (auto& o : scene.objects())
        for (auto* src : o->getComponents<eng::AudioSource>()) {
            if (sink)
                for (auto& s : src->pending())
                    sink(s);
            src->pending().clear();
        }
}

} // namespace fe
