#pragma once
// A scene source that builds scenes with a function instead of files, for tests and benchmarks.
#include <functional>
#include <string>

#include "engine/core/World.h"

namespace eng::testkit {

struct FnSource : SceneSource {
    std::function<void(Scene&)> fill;
    /// Makes template copies by name; none when unset.
    std::function<GameObject*(Scene&, const std::string&, Vec3, Quat)> make;

    bool build(Scene& scene, std::string&) override {
        if (fill) fill(scene);
        for (GameObject* r : scene.roots())
            scene.wake(r);
        return true;
    }
    GameObject* instantiate(Scene& scene, const std::string& name, Vec3 p, Quat r, std::string&) override {
        return make ? make(scene, name, p, r) : nullptr;
    }
};

} // namespace eng::testkit
