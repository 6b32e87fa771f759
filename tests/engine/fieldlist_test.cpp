// One listing, two readers: the workbench's field view (the slots of FieldList) and the scenario's
// paths reach the same values, on a fresh copy of every registered type and on every object of
// every real scene, and an edit through either is seen by the other.
#include <gtest/gtest.h>

#include "app/Runtime.h"
#include "engine/content/FieldList.h"
#include "engine/content/StateDump.h"
#include "engine/core/GameObject.h"
#include "tests/support/FnSource.h"

using namespace eng;

namespace {

/// A value of the same kind that differs from `v`, or null when the kind has no simple change.
Json changed(const std::string& kind, const Json& v) {
    if (kind == "bool" && v.is_boolean()) return !v.get<bool>();
    if (kind == "int" && v.is_number_integer()) return v.get<int>() + 1;
    if (kind == "float" && v.is_number()) return v.get<float>() + 0.25f;
    if (kind == "string" && v.is_string()) return v.get<std::string>() + "x";
    if (kind == "vec3" && v.is_array() && v.size() == 3)
        return Json::array({v[0].get<float>() + 0.5f, v[1].get<float>(), v[2].get<float>()});
    return nullptr;
}

} // namespace

TEST(FieldList, SlotsAndScenarioPathsAgreeOnEveryRegisteredType) {
    app::registerAllTypes();
    World world;
    testkit::FnSource source;
    world.setSceneSource(&source);
    world.setBuildOrder({"Probe"});
    const auto names = TypeRegistry::instance().names();
    ASSERT_GT(names.size(), 20u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const TypeInfo* info = TypeRegistry::instance().find(name);
        source.fill = [&](Scene& s) { s.createObject("Probe")->attach(info->create()); };
        std::string err;
        ASSERT_TRUE(world.loadSceneNow("Probe", err)) << err;
        GameObject* o = world.scene().find("Probe");
        ASSERT_NE(o, nullptr);
        const auto slots = listFields(*o);
        ASSERT_FALSE(o->components().empty());
        EXPECT_EQ(slots.size(), info->fields.size() + (o->components()[0]->isBehaviour() ? 1 : 0));
        for (const FieldSlot& slot : slots) {
            const std::string path = slotPath(slot);
            SCOPED_TRACE(path);
            EXPECT_EQ(path, "Probe/" + name + "." + slot.name);
            Json byPath;
            ASSERT_TRUE(readPath(world, path, byPath, err)) << err;
            EXPECT_EQ(byPath, slot.read());
            if (slot.readOnly) {
                EXPECT_FALSE(slot.write(world, byPath, err));
                EXPECT_FALSE(writePath(world, path, byPath, err));
                continue;
            }
            const Json original = slot.read(), other = changed(slot.kind, original);
            if (other.is_null()) continue;
            // An edit in the workbench is what the path reads, and a `set` brings it back.
            ASSERT_TRUE(slot.write(world, other, err)) << err;
            ASSERT_TRUE(readPath(world, path, byPath, err)) << err;
            EXPECT_EQ(byPath, other);
            ASSERT_TRUE(writePath(world, path, original, err)) << err;
            EXPECT_EQ(slot.read(), original);
        }
    }
}

TEST(FieldList, SlotsAndScenarioPathsAgreeOnEveryObjectOfEveryScene) {
    std::string err;
    auto rt = app::Runtime::create({app::defaultDataDir(), ":memory:", 1}, err);
    ASSERT_TRUE(rt) << err;
    size_t compared = 0;
    for (const std::string& scene : rt->world.buildOrder()) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(rt->world.loadSceneNow(scene, err)) << err;
        for (auto& o : rt->world.scene().objects()) {
            // A path reaches the first object of that path and its first component of a type.
            if (o->isDestroyed() || rt->world.scene().find(o->path()) != o.get()) continue;
            for (const FieldSlot& slot : listFields(*o)) {
                if (o->getComponentByName(slot.type->name) != slot.component) continue;
                Json byPath;
                ASSERT_TRUE(readPath(rt->world, slotPath(slot), byPath, err)) << err;
                EXPECT_EQ(byPath, slot.read()) << slotPath(slot);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 1000u);
}
