#pragma once
// A real run of the game on a real scene file, with an in-memory store, for the game's unit tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Store.h"
#include "game/GameTypes.h"

namespace heroine_test {

struct GameWorld : ::testing::Test {
    std::unique_ptr<app::Runtime> rt;

    void SetUp() override {
        std::string err;
        rt = app::Runtime::create({}, err);
        ASSERT_TRUE(rt) << err;
        game::resetProcessValues();
        rt->world.log().setRecording(true);
    }
    void TearDown() override { game::resetProcessValues(); }

    eng::World& world() { return rt->world; }
    eng::Scene& scene() { return rt->world.scene(); }
    eng::Store& store() { return rt->world.store(); }

    void load(const std::string& name) {
        std::string err;
        ASSERT_TRUE(world().loadSceneNow(name, err)) << err;
    }
    /// A live object with one component of type T.
    template <class T>
    T* spawn(const std::string& name, const std::string& tag = "") {
        eng::GameObject* o = scene().createObject(name);
        o->setTag(tag);
        T* c = o->addComponent<T>();
        scene().wake(o);
        return c;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().step(1.0f / 50);
    }
};

} // namespace heroine_test
