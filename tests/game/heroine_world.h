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

/// Scenes of any name (the level names the game tests) holding nothing, with the real templates:
/// unit tests do not depend on what the level scenes hold.
struct EmptyScenes : eng::SceneSource {
    eng::ContentLibrary* content = nullptr;
    bool build(eng::Scene&, std::string&) override { return true; }
    eng::GameObject* instantiate(eng::Scene& scene, const std::string& prefab, eng::Vec3 position,
                                 eng::Quat rotation, std::string& error) override {
        return content->instantiate(scene, prefab, position, rotation, error);
    }
};

struct GameWorld : ::testing::Test {
    std::unique_ptr<app::Runtime> rt;
    EmptyScenes empty;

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

    /// Loads the scene file of that name.
    void load(const std::string& name) {
        world().setSceneSource(&rt->content);
        std::string err;
        ASSERT_TRUE(world().loadSceneNow(name, err)) << err;
    }
    /// An empty scene under that name (templates still come from the data folder).
    void loadEmpty(const std::string& name) {
        empty.content = &rt->content;
        world().setSceneSource(&empty);
        std::string err;
        ASSERT_TRUE(world().loadSceneNow(name, err)) << err;
    }
    /// A live object with one component of type T.
    template <class T> T* spawn(const std::string& name, const std::string& tag = "") {
        eng::GameObject* o = scene().createObject(name);
        o->setTag(tag);
        T* c = o->addComponent<T>();
        scene().wake(o);
        return c;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world().step(1.0f / 50);
    }
};

} // namespace heroine_test
