/*
 * Implements the parts of the reflection layer that need the full GameObject type, which Type.h
 * only forward-declares. The codec templates there call the detail functions here to turn JSON
 * into vectors and object references and back. Readers return false with a message in err; a JSON
 * null reference succeeds and yields a null pointer.
 */
#include "engine/core/Type.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"

namespace eng {

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

std::vector<std::string> TypeRegistry::names() const {
    // Names come out sorted, because byName_ is an ordered map.
    std::vector<std::string> out;
    for (auto& [n, _] : byName_)
        out.push_back(n);
    return out;
}

std::string objectPath(const GameObject* object) {
    return object ? object->path() : std::string();
}

namespace detail {

// The caller must have checked that j is a number, since get<double> throws otherwise. 1e39 is a
// finite double but exceeds the float maximum of about 3.4e38, so it is refused.
bool fitsFloat(const Json& j) {
    const double d = j.get<double>();
    return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max());
}

bool readVec3(Vec3& v, const Json& j, std::string& err) {
    if (!j.is_array() || j.size() != 3) return err = "expected [x, y, z]", false;
    for (auto& e : j) {
        if (!e.is_number()) return err = "expected [x, y, z] numbers", false;
        if (!fitsFloat(e)) return err = "number out of range", false;
    }
    // Assigned only after all three entries pass, so a failed read leaves v unchanged.
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

bool readObjectRef(GameObject*& out, const Json& j, FieldContext& ctx, std::string& err) {
    if (j.is_null()) return out = nullptr, true;
    if (!j.is_string()) return err = "expected an object path", false;
    out = ctx.findObject(j.get<std::string>());
    if (!out) return err = "no object '" + j.get<std::string>() + "'", false;
    return true;
}

Json writeObjectRef(const GameObject* o) {
    return o ? Json(o->path()) : Json();
}

size_t componentCount(const GameObject* o) {
    return o->components().size();
}
Component* componentAt(const GameObject* o, size_t i) {
    return o->components()[i].get();
}

const GameObject* ownerOf(const Component* c) {
    return c ? &c->gameObject() : nullptr;
}

const char* typeNameOf(std::type_index t) {
    const TypeInfo* info = TypeRegistry::instance().find(t);
    // An unregistered type falls back to the implementation's own type name.
    return info ? info->name.c_str() : t.name();
}

} // namespace detail
} // namespace eng
