#include "engine/core/Type.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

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

void writeObjectRef(const GameObject* o, Json& out) {
    out = o ? Json(o->path()) : Json();
}

std::string lacks(const Json& path, std::type_index t) {
    return "object '" + path.get<std::string>() + "' has no " + typeNameOf(t);
}

bool listOf(const Json& j, size_t most, size_t& count, std::string& err) {
    if (!j.is_array())
        return err = most == SIZE_MAX ? "expected a list"
                                      : "expected a list of at most " + std::to_string(most),
               false;
    if (j.size() > most) return err = "expected a list of at most " + std::to_string(most), false;
    count = j.size();
    return true;
}

const Json& itemOf(const Json& j, size_t i) {
    return j[i];
}

void inItem(size_t i, std::string& err) {
    err = "item " + std::to_string(i) + ": " + err;
}

void startList(Json& out) {
    out = Json::array();
}

Json& appendItem(Json& list) {
    list.push_back(Json());
    return list.back();
}

bool refuseReadOnly(const FieldInfo&, Component&, const Json&, FieldContext&, std::string& err) {
    return err = "read-only", false;
}

void writeGotten(const FieldInfo& f, const Component& c, Json& out) {
    f.getter(c, out);
}

void put(Json& out, bool v) {
    out = v;
}
void put(Json& out, int v) {
    out = v;
}
void put(Json& out, long v) {
    out = v;
}
void put(Json& out, long long v) {
    out = v;
}
void put(Json& out, unsigned v) {
    out = v;
}
void put(Json& out, unsigned long v) {
    out = v;
}
void put(Json& out, unsigned long long v) {
    out = v;
}
void put(Json& out, float v) {
    out = v;
}
void put(Json& out, double v) {
    out = v;
}
void put(Json& out, const std::string& v) {
    out = v;
}
void put(Json& out, const char* v) {
    out = v;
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

bool FieldInfo::read(Component& c, const Json& j, FieldContext& ctx, std::string& error) const {
    return reader(*this, c, j, ctx, error);
}

Json FieldInfo::write(const Component& c) const {
    Json out;
    writer(*this, c, out);
    return out;
}

// ---- the plain types' codecs ---------------------------------------------------------------

bool FieldCodec<bool>::read(bool& v, const Json& j, FieldContext&, std::string& err) {
    if (!j.is_boolean()) return err = "expected true or false", false;
    v = j.get<bool>();
    return true;
}
void FieldCodec<bool>::write(bool v, Json& out) {
    out = v;
}

bool FieldCodec<int>::read(int& v, const Json& j, FieldContext&, std::string& err) {
    if (!j.is_number_integer()) return err = "expected a whole number", false;
    auto x = j.get<long long>();
    if (x < INT32_MIN || x > INT32_MAX) return err = "number out of range", false;
    v = static_cast<int>(x);
    return true;
}
void FieldCodec<int>::write(int v, Json& out) {
    out = v;
}

bool FieldCodec<float>::read(float& v, const Json& j, FieldContext&, std::string& err) {
    if (!j.is_number()) return err = "expected a number", false;
    if (!detail::fitsFloat(j)) return err = "number out of range", false;
    v = j.get<float>();
    return true;
}
void FieldCodec<float>::write(float v, Json& out) {
    out = v;
}

bool FieldCodec<std::string>::read(std::string& v, const Json& j, FieldContext&, std::string& err) {
    if (!j.is_string()) return err = "expected a text", false;
    v = j.get<std::string>();
    return true;
}
void FieldCodec<std::string>::write(const std::string& v, Json& out) {
    out = v;
}

bool FieldCodec<Vec3>::read(Vec3& v, const Json& j, FieldContext&, std::string& err) {
    return detail::readVec3(v, j, err);
}
void FieldCodec<Vec3>::write(const Vec3& v, Json& out) {
    out = Json::array({v.x, v.y, v.z});
}

bool FieldCodec<Color>::read(Color& v, const Json& j, FieldContext&, std::string& err) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return err = "expected [r, g, b] or [r, g, b, a]", false;
    for (auto& e : j)
        if (!e.is_number() || !detail::fitsFloat(e)) return err = "expected numbers in the colour", false;
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}
void FieldCodec<Color>::write(const Color& v, Json& out) {
    out = Json::array({v.r, v.g, v.b, v.a});
}

bool FieldCodec<Prefab>::read(Prefab& v, const Json& j, FieldContext& ctx, std::string& err) {
    if (j.is_null()) return v = {}, true;
    if (!j.is_string()) return err = "expected a template name", false;
    if (!ctx.hasPrefab(j.get<std::string>()))
        return err = "unknown template '" + j.get<std::string>() + "'", false;
    v.name = j.get<std::string>();
    return true;
}
void FieldCodec<Prefab>::write(const Prefab& v, Json& out) {
    out = v.empty() ? Json() : Json(v.name);
}

bool FieldCodec<SoundClip>::read(SoundClip& v, const Json& j, FieldContext& ctx, std::string& err) {
    if (j.is_null()) return v = {}, true;
    if (!j.is_string()) return err = "expected a sound clip name", false;
    if (!ctx.hasClip(j.get<std::string>()))
        return err = "unknown sound clip '" + j.get<std::string>() + "'", false;
    v.name = j.get<std::string>();
    return true;
}
void FieldCodec<SoundClip>::write(const SoundClip& v, Json& out) {
    out = v.empty() ? Json() : Json(v.name);
}

} // namespace eng
