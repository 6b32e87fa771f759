#include "engine/content/StateDump.h"

#include <nlohmann/json.hpp>

#include "engine/content/FieldList.h"
#include "engine/core/ProcessValues.h"
#include "engine/services/Store.h"

namespace eng {

namespace {

Json dumpObject(const GameObject& o) {
    Json j;
    j["path"] = o.path();
    j["tag"] = o.tag();
    // This is the object's own flag; readPath's "active" gives the hierarchy flag, so the two can
    // differ under an inactive parent.
    j["active"] = o.activeSelf();
    Vec3 p = o.position();
    j["position"] = Json::array({p.x, p.y, p.z});
    Json comps = Json::array();
    for (auto& c : o.components()) {
        const TypeInfo* t = c->typeInfo();
        // An unregistered component has no field list to write, so it is left out of the dump.
        if (!t) continue;
        Json cj;
        cj["type"] = t->name;
        if (c->isBehaviour()) cj["enabled"] = static_cast<const Behaviour&>(*c).enabled();
        Json fields = Json::object();
        for (auto& f : t->fields)
            fields[f.name] = f.write(*c);
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    return j;
}

struct Split {
    std::string objectPath;
    std::string head; // type name or object property
    std::string tail; // field
};

// "A/B/Type.Field" -> {"A/B", "Type", "Field"}; "A/B.active" -> {"A/B", "", "active"}.
Split split(World& world, const std::string& path) {
    // Dots count only in the last segment, so "A.1/B.active" still names the object "A.1/B".
    size_t slash = path.rfind('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash);
    // The first dot splits, so "A/Type.Field.key" leaves "Field.key" as the tail for readPath to
    // divide again.
    size_t dot = last.find('.');
    if (dot == std::string::npos) return {path, "", ""};
    std::string before = last.substr(0, dot), after = last.substr(dot + 1);
    // A type name needs an object before it: with no slash, "Door.active" is the object Door even
    // if a type has that name.
    if (TypeRegistry::instance().find(before) && !prefix.empty()) return {prefix, before, after};
    std::string obj = prefix.empty() ? before : prefix + "/" + before;
    return {obj, "", after};
}

} // namespace

Json dumpState(World& world) {
    Json j;
    j["scene"] = world.sceneName();
    j["sceneNumber"] = world.sceneNumber();
    j["time"] = world.time().time;
    j["timeScale"] = world.time().timeScale;
    j["frame"] = world.time().frameCount;
    Json objs = Json::array();
    if (world.hasScene())
        for (auto& o : world.scene().objects())
            if (!o->isDestroyed()) objs.push_back(dumpObject(*o));
    j["objects"] = std::move(objs);
    Json store = Json::object();
    for (auto& [k, v] : world.store().all())
        store[k] = v;
    j["store"] = std::move(store);
    j["values"] = ProcessValues::instance().dump();
    return j;
}

bool readPath(World& world, const std::string& path, Json& out, std::string& error) {
    if (path == "scene") return out = world.sceneName(), true;
    if (path == "sceneNumber") return out = world.sceneNumber(), true;
    if (path == "timeScale") return out = world.time().timeScale, true;
    if (path.rfind("store.", 0) == 0) return out = world.store().getInt(path.substr(6)), true;
    if (ProcessValues::instance().has(path)) return out = ProcessValues::instance().get(path), true;
    if (!world.hasScene()) return error = "no scene loaded", false;
    Split s = split(world, path);
    GameObject* o = world.scene().find(s.objectPath);
    // Comes before the null check, as a missing object is a valid answer here, not an error.
    if (s.head.empty() && s.tail == "exists") return out = (o != nullptr), true;
    if (!o) return error = "no object '" + s.objectPath + "'", false;
    if (s.head.empty()) {
        if (s.tail == "active") return out = o->activeInHierarchy(), true;
        if (s.tail == "activeSelf") return out = o->activeSelf(), true;
        if (s.tail == "tag") return out = o->tag(), true;
        if (s.tail == "position") {
            Vec3 p = o->position();
            return out = Json::array({p.x, p.y, p.z}), true;
        }
        if (s.tail == "forward") {
            Vec3 f = o->forward();
            return out = Json::array({f.x, f.y, f.z}), true;
        }
        return error = "'" + path + "': unknown property '" + s.tail + "'", false;
    }
    // "Field.key" reads one member of a field that is a JSON object (a flowchart's variables).
    std::string field = s.tail, member;
    // "vars.gold" becomes field "vars" and member "gold"; further dots stay in the member name.
    if (size_t dot = field.find('.'); dot != std::string::npos) {
        member = field.substr(dot + 1);
        field.resize(dot);
    }
    FieldSlot slot;
    if (!findField(*o, s.head, field, slot, error)) return false;
    out = slot.read();
    if (member.empty()) return true;
    // By now out holds the whole field, so callers must not use it after a false return.
    if (!out.is_object() || !out.contains(member))
        return error = s.head + "." + field + " has no member '" + member + "'", false;
    // The member lives inside out, so it is copied before out is replaced.
    out = Json(out[member]);
    return true;
}

bool isStoreValue(const Json& value) {
    // Unsigned numbers also count as integers in the JSON library, so they are tested first:
    // 18446744073709551615 read as int64_t would become -1 and pass the range check below.
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= uint64_t{INT32_MAX};
    if (!value.is_number_integer()) return false;
    const int64_t v = value.get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX;
}

bool writePath(World& world, const std::string& path, const Json& value, std::string& error) {
    if (path.rfind("store.", 0) == 0) {
        if (!isStoreValue(value)) return error = kStoreValueRule, false;
        world.store().setInt(path.substr(6), value.get<int>());
        return true;
    }
    if (path == "timeScale") {
        if (!value.is_number()) return error = "expected a number", false;
        world.time().timeScale = value.get<float>();
        return true;
    }
    if (ProcessValues::instance().has(path)) return ProcessValues::instance().set(path, value, error);
    if (!world.hasScene()) return error = "no scene loaded", false;
    Split s = split(world, path);
    GameObject* o = world.scene().find(s.objectPath);
    if (!o) return error = "no object '" + s.objectPath + "'", false;
    if (s.head.empty()) {
        // Sets the object's own flag, so after writing true under an inactive parent readPath
        // still gives false.
        if (s.tail == "active") {
            if (!value.is_boolean()) return error = "expected true or false", false;
            o->setActive(value.get<bool>());
            return true;
        }
        if (s.tail == "position") {
            // Parsed into a local, so a bad value leaves the object where it was.
            Vec3 v;
            if (!detail::readVec3(v, value, error)) return false;
            o->setPosition(v);
            return true;
        }
        return error = "'" + path + "': cannot set '" + s.tail + "'", false;
    }
    FieldSlot slot;
    if (!findField(*o, s.head, s.tail, slot, error)) return false;
    if (!slot.write(world, value, error)) return error = path + ": " + error, false;
    return true;
}

} // namespace eng
