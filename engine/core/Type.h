#pragma once
// Field and operation reflection: every component type declares its designer fields and its
// button operations once, for the scene loader, the button bindings and the state dump.
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class Component;
class GameObject;
using Json = nlohmann::json;

/// A template (prefab) named in content; copies are made with World::instantiate.
struct Prefab {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Prefab&) const = default;
};

/// A sound clip by name; the frontend synthesises or loads it.
struct SoundClip {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const SoundClip&) const = default;
};

/// What a field reader needs from the loader: references resolve against the scene being loaded.
class FieldContext {
  public:
    virtual ~FieldContext() = default;
    /// The object at `path` ("Parent/Child" or a unique name), or null.
    virtual GameObject* findObject(const std::string& path) = 0;
    /// True when a template of that name exists.
    virtual bool hasPrefab(const std::string& name) = 0;
    /// True when a sound clip of that name is known.
    virtual bool hasClip(const std::string& name) { return true; }
};

/// Writes values for the state dump.
std::string objectPath(const GameObject* object);

// Left undefined on purpose: declaring a field of a type without a specialisation fails to compile
// instead of failing while a scene loads.
template <class F> struct FieldCodec; // specialised below for each supported field type

struct FieldInfo {
    std::string name;
    std::string kind; // "bool", "int", "float", "string", "vec3", "ref", ...
    bool readOnly = false;
    /// Sets the field from JSON; on failure returns false with a message.
    bool read(Component& c, const Json& j, FieldContext& ctx, std::string& error) const;
    /// The field's value as JSON.
    Json write(const Component& c) const;

    // A field is its member's place and its type's codec; a read-only value, its getter. Plain
    // function pointers, so that describing a type instantiates nothing heavy in its header.
    using Reader = bool (*)(const FieldInfo&, Component&, const Json&, FieldContext&, std::string&);
    using Writer = void (*)(const FieldInfo&, const Component&, Json&);
    Reader reader = nullptr;
    Writer writer = nullptr;
    alignas(std::max_align_t) unsigned char member[sizeof(std::max_align_t)] = {}; // the member pointer
    std::function<void(const Component&, Json&)> getter;
};

struct OperationInfo {
    std::string name;
    bool takesInt = false;
    // The int is passed in both cases; an operation with takesInt false ignores it.
    std::function<void(Component&, int)> call;
};

struct TypeInfo {
    std::string name;
    // type_index has no default constructor, so typeid(void) fills the slot until add() stores the
    // real type.
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// The per-step hooks the type overrides (a behaviour's; 0 for other components).
    uint8_t hooks = 0;
    /// The tags of the colliders whose trigger events the type reacts to; empty: any.
    std::vector<std::string> triggerTags;

    // Linear search; the first entry wins if a name was declared twice. The pointer refers into
    // the vector, so it is valid only while no more fields are added.
    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OperationInfo* operation(std::string_view n) const {
        for (auto& o : operations)
            if (o.name == n) return &o;
        return nullptr;
    }
};

namespace detail {
bool refuseReadOnly(const FieldInfo&, Component&, const Json&, FieldContext&, std::string& err);
void writeGotten(const FieldInfo& f, const Component& c, Json& out);
// A read-only value as JSON; a getter may give any of these or JSON itself.
void put(Json& out, bool v);
void put(Json& out, int v);
void put(Json& out, long v);
void put(Json& out, long long v);
void put(Json& out, unsigned v);
void put(Json& out, unsigned long v);
void put(Json& out, unsigned long long v);
void put(Json& out, float v);
void put(Json& out, double v);
void put(Json& out, const std::string& v);
void put(Json& out, const char* v);
template <class V> void putValue(Json& out, const V& v) {
    if constexpr (std::is_same_v<V, Json>)
        out = v;
    else
        put(out, v);
}
} // namespace detail

/// Builder handed to each component's `static void describe(TypeBuilder<T>&)`.
template <class T> class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& field(const char* name, F C::*member) {
        FieldInfo f;
        f.name = name;
        f.kind = FieldCodec<F>::kind();
        static_assert(sizeof member <= sizeof f.member);
        std::memcpy(f.member, &member, sizeof member);
        f.reader = &readMember<F, C>;
        f.writer = &writeMember<F, C>;
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// A read-only value for the state dump and scenario expectations: `get` gives it as a bool,
    /// a number, a text or JSON.
    template <class G> TypeBuilder& prop(const char* name, G get) {
        FieldInfo f;
        f.name = name;
        f.kind = "readonly";
        f.readOnly = true;
        f.reader = &detail::refuseReadOnly;
        f.writer = &detail::writeGotten;
        f.getter = [get](const Component& c, Json& out) {
            detail::putValue(out, get(static_cast<const T&>(c)));
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// Declares that the type's trigger hooks do nothing unless the other collider's object
    /// carries one of these tags, so the trigger pass may skip pairs nobody listens to.
    TypeBuilder& listensTo(std::initializer_list<const char*> tags) {
        for (const char* tag : tags)
            info_.triggerTags.emplace_back(tag);
        return *this;
    }
    TypeBuilder& op(const char* name, void (T::*fn)()) {
        info_.operations.push_back({name, false, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    TypeBuilder& op(const char* name, void (T::*fn)(int)) {
        info_.operations.push_back({name, true, [fn](Component& c, int a) { (static_cast<T&>(c).*fn)(a); }});
        return *this;
    }

  private:
    template <class F, class C> static F C::*memberOf(const FieldInfo& f) {
        F C::*m;
        std::memcpy(&m, f.member, sizeof m);
        return m;
    }
    template <class F, class C>
    static bool readMember(const FieldInfo& f, Component& c, const Json& j, FieldContext& ctx,
                           std::string& err) {
        return FieldCodec<F>::read(static_cast<T&>(c).*memberOf<F, C>(f), j, ctx, err);
    }
    template <class F, class C> static void writeMember(const FieldInfo& f, const Component& c, Json& out) {
        FieldCodec<F>::write(static_cast<const T&>(c).*memberOf<F, C>(f), out);
    }

    TypeInfo& info_;
};

/// Every component type the content files may name. Filled once at start-up.
class TypeRegistry {
  public:
    static TypeRegistry& instance();

    /// Registers T under `name`; T provides `static void describe(TypeBuilder<T>&)`.
    template <class T> void add(const char* name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->create = [] {
            // Held as T* until the hooks are set, then handed over as a Component. The hooks are
            // worked out from T at compile time, and each new instance gets the same mask that is
            // stored in the TypeInfo.
            auto* c = new T();
            if constexpr (std::is_base_of_v<Behaviour, T>) c->setHooks(Behaviour::hooksOf<T>());
            return std::unique_ptr<Component>(c);
        };
        if constexpr (std::is_base_of_v<Behaviour, T>) info->hooks = Behaviour::hooksOf<T>();
        TypeBuilder<T> b(*info);
        T::describe(b);
        // Must come before the next line, which empties info.
        byType_[info->type] = info.get();
        // std::move is only a cast, so info->name can still be read for the key; the pointer
        // itself moves in the assignment that follows.
        byName_[info->name] = std::move(info);
    }
    const TypeInfo* find(std::string_view name) const {
        // The map compares std::string keys only, so the view has to be copied for the lookup.
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : it->second.get();
    }
    const TypeInfo* find(std::type_index t) const {
        auto it = byType_.find(t);
        return it == byType_.end() ? nullptr : it->second;
    }
    std::vector<std::string> names() const;

  private:
    // Owns the TypeInfo objects; byType_ only points at them, so an entry must not be removed or
    // replaced here alone.
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
};

// ---- codecs --------------------------------------------------------------------------------
// The plain types' codecs are defined in Type.cpp; the templates below reach JSON only through
// the functions of `detail`, so that this header needs no more than JSON's declaration.

namespace detail {
bool readVec3(Vec3& v, const Json& j, std::string& err);
/// A number that a float holds (1e308 does not: it would read as infinity).
bool fitsFloat(const Json& j);
bool readObjectRef(GameObject*& out, const Json& j, FieldContext& ctx, std::string& err);
void writeObjectRef(const GameObject* o, Json& out);
/// "object 'PATH' has no TYPE", for a reference to a component its object lacks.
std::string lacks(const Json& path, std::type_index t);
size_t componentCount(const GameObject* o);
Component* componentAt(const GameObject* o, size_t i);
const GameObject* ownerOf(const Component* c);
const char* typeNameOf(std::type_index t);
/// True, with its length, when `j` is a list of at most `most` items; else false with a message.
bool listOf(const Json& j, size_t most, size_t& count, std::string& err);
const Json& itemOf(const Json& j, size_t i);
/// Prefixes a list item's error with its place.
void inItem(size_t i, std::string& err);
/// `out` made an empty list; then a new last item of it, to write into.
void startList(Json& out);
Json& appendItem(Json& list);
} // namespace detail

template <> struct FieldCodec<bool> {
    static const char* kind() { return "bool"; }
    static bool read(bool& v, const Json& j, FieldContext& ctx, std::string& err);
    static void write(bool v, Json& out);
};

template <> struct FieldCodec<int> {
    static const char* kind() { return "int"; }
    static bool read(int& v, const Json& j, FieldContext& ctx, std::string& err);
    static void write(int v, Json& out);
};

template <> struct FieldCodec<float> {
    static const char* kind() { return "float"; }
    static bool read(float& v, const Json& j, FieldContext& ctx, std::string& err);
    static void write(float v, Json& out);
};

template <> struct FieldCodec<std::string> {
    static const char* kind() { return "string"; }
    static bool read(std::string& v, const Json& j, FieldContext& ctx, std::string& err);
    static void write(const std::string& v, Json& out);
};

template <> struct FieldCodec<Vec3> {
    static const char* kind() { return "vec3"; }
    static bool read(Vec3& v, const Json& j, FieldContext& ctx, std::string& err);
    static void write(const Vec3& v, Json& out);
};

template <> struct FieldCodec<Color> {
    static const char* kind() { return "color"; }
    static bool read(Color& v, const Json& j, FieldContext& ctx, std::string& err);
    static void write(const Color& v, Json& out);
};

template <> struct FieldCodec<Prefab> {
    static const char* kind() { return "template"; }
    static bool read(Prefab& v, const Json& j, FieldContext& ctx, std::string& err);
    static void write(const Prefab& v, Json& out);
};

template <> struct FieldCodec<SoundClip> {
    static const char* kind() { return "clip"; }
    static bool read(SoundClip& v, const Json& j, FieldContext& ctx, std::string& err);
    static void write(const SoundClip& v, Json& out);
};

template <class T> struct FieldCodec<Ref<T>> {
    static const char* kind() { return "ref"; }
    static bool read(Ref<T>& v, const Json& j, FieldContext& ctx, std::string& err) {
        GameObject* o = nullptr;
        if (!detail::readObjectRef(o, j, ctx, err)) return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            v = o;
        } else {
            if (!o) return v = nullptr, true;
            T* typed = nullptr;
            for (size_t i = 0; i < detail::componentCount(o) && !typed; ++i)
                typed = dynamic_cast<T*>(detail::componentAt(o, i));
            if (!typed) return err = detail::lacks(j, typeid(T)), false;
            v = typed;
        }
        return true;
    }
    static void write(const Ref<T>& v, Json& out) {
        if constexpr (std::is_same_v<T, GameObject>) {
            detail::writeObjectRef(v.get(), out);
        } else {
            detail::writeObjectRef(v ? detail::ownerOf(v.get()) : nullptr, out);
        }
    }
};

template <class E> struct FieldCodec<std::vector<E>> {
    static const char* kind() { return "list"; }
    static bool read(std::vector<E>& v, const Json& j, FieldContext& ctx, std::string& err) {
        size_t count = 0;
        if (!detail::listOf(j, SIZE_MAX, count, err)) return false;
        std::vector<E> out(count);
        for (size_t i = 0; i < count; ++i)
            if (!FieldCodec<E>::read(out[i], detail::itemOf(j, i), ctx, err))
                return detail::inItem(i, err), false;
        v = std::move(out);
        return true;
    }
    static void write(const std::vector<E>& v, Json& out) {
        detail::startList(out);
        for (auto& e : v)
            FieldCodec<E>::write(e, detail::appendItem(out));
    }
};

template <class E, size_t N> struct FieldCodec<std::array<E, N>> {
    static const char* kind() { return "array"; }
    static bool read(std::array<E, N>& v, const Json& j, FieldContext& ctx, std::string& err) {
        size_t count = 0;
        if (!detail::listOf(j, N, count, err)) return false;
        for (size_t i = 0; i < count; ++i)
            if (!FieldCodec<E>::read(v[i], detail::itemOf(j, i), ctx, err))
                return detail::inItem(i, err), false;
        return true;
    }
    static void write(const std::array<E, N>& v, Json& out) {
        detail::startList(out);
        for (auto& e : v)
            FieldCodec<E>::write(e, detail::appendItem(out));
    }
};

} // namespace eng
