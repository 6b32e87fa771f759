/*
 * Turns typed members and methods of a component class into type-erased functions that work on a
 * Component and JSON. TypeRegistry::add runs the class's describe once, and the TypeBuilder it
 * passes appends fields, operations and trigger tags to one TypeInfo. Each field's read and write
 * functions forward to the FieldCodec chosen at compile time from the member's type. Callers then
 * look up a TypeInfo by name or by type and use those functions without knowing the class.
 * Registration must come before lookup, since find returns null for a type that has not been
 * added.
 */
#pragma once
// Field and operation reflection: every component type declares its designer fields and its
// button operations once, for the scene loader, the button bindings and the state dump.
#include <array>
#include <climits>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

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

// The functions cast the Component to the described class with an unchecked static_cast, so they
// may only be given a component of the type whose TypeInfo holds this entry.
struct FieldInfo {
    std::string name;
    std::string kind; // "bool", "int", "float", "string", "vec3", "ref", ...
    bool readOnly = false;
    /// Sets the field from JSON; on failure returns false with a message.
    std::function<bool(Component&, const Json&, FieldContext&, std::string& error)> read;
    std::function<Json(const Component&)> write;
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

/// Builder handed to each component's `static void describe(TypeBuilder<T>&)`.
template <class T> class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // C is deduced separately from T because a member inherited from a base class has the type F
    // Base::*. This lets a derived component's describe list its base's fields, while the
    // constraint rejects members of unrelated classes.
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& field(const char* name, F C::*member) {
        FieldInfo f;
        f.name = name;
        f.kind = FieldCodec<F>::kind();
        // Only the member pointer is captured, not an object, so one FieldInfo serves every
        // instance of T.
        f.read = [member](Component& c, const Json& j, FieldContext& ctx, std::string& err) {
            return FieldCodec<F>::read(static_cast<T&>(c).*member, j, ctx, err);
        };
        f.write = [member](const Component& c) {
            return FieldCodec<F>::write(static_cast<const T&>(c).*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// A read-only value for the state dump and scenario expectations.
    TypeBuilder& prop(const char* name, std::function<Json(const T&)> get) {
        FieldInfo f;
        f.name = name;
        f.kind = "readonly";
        f.readOnly = true;
        // A reader is set even here, so a caller that tries to write gets an ordinary error
        // instead of calling an empty std::function, which would throw.
        f.read = [](Component&, const Json&, FieldContext&, std::string& err) {
            return err = "read-only", false;
        };
        f.write = [get](const Component& c) { return get(static_cast<const T&>(c)); };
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
    // The two overloads are picked by the method's signature, which also sets takesInt. An
    // overloaded method needs a cast at the call to say which one is meant.
    TypeBuilder& op(const char* name, void (T::*fn)()) {
        info_.operations.push_back({name, false, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    TypeBuilder& op(const char* name, void (T::*fn)(int)) {
        info_.operations.push_back({name, true, [fn](Component& c, int a) { (static_cast<T&>(c).*fn)(a); }});
        return *this;
    }

  private:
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

namespace detail {
// Plain functions, because the templates below cannot look inside GameObject while it is only
// forward-declared.
bool readVec3(Vec3& v, const Json& j, std::string& err);
bool readObjectRef(GameObject*& out, const Json& j, FieldContext& ctx, std::string& err);
Json writeObjectRef(const GameObject* o);
size_t componentCount(const GameObject* o);
Component* componentAt(const GameObject* o, size_t i);
const GameObject* ownerOf(const Component* c);
const char* typeNameOf(std::type_index t);
} // namespace detail

// Shows the contract the codecs share: read checks the JSON, then sets v and returns true, or puts
// a message in err and returns false. The form `return err = "...", false` uses the comma operator
// to do both in one statement. There is no conversion from numbers, so 1 is not accepted for true.
template <> struct FieldCodec<bool> {
    static const char* kind() { return "bool"; }
    static bool read(bool& v, const Json& j, FieldContext&, std::string& err) {
        if (!j.is_boolean()) return err = "expected true or false", false;
        v = j.get<bool>();
        return true;
    }
    static Json write(bool v) { return v; }
};

template <> struct FieldCodec<int> {
    static const char* kind() { return "int"; }
    static bool read(int& v, const Json& j, FieldContext&, std::string& err) {
        // Judges how the number is written, not its value: 2 passes, 2.0 is stored as a
        // floating-point number and is refused.
        if (!j.is_number_integer()) return err = "expected a whole number", false;
        // Read into a wider type first so the range can be tested before narrowing. 3000000000
        // fits a long long but exceeds 2147483647, so it is reported instead of wrapping.
        auto x = j.get<long long>();
        if (x < INT32_MIN || x > INT32_MAX) return err = "number out of range", false;
        v = static_cast<int>(x);
        return true;
    }
    static Json write(int v) { return v; }
};

template <> struct FieldCodec<float> {
    static const char* kind() { return "float"; }
    static bool read(float& v, const Json& j, FieldContext&, std::string& err) {
        // Whole numbers count too, so a designer may write 2 for 2.0.
        if (!j.is_number()) return err = "expected a number", false;
        v = j.get<float>();
        return true;
    }
    static Json write(float v) { return v; }
};

template <> struct FieldCodec<std::string> {
    static const char* kind() { return "string"; }
    static bool read(std::string& v, const Json& j, FieldContext&, std::string& err) {
        if (!j.is_string()) return err = "expected a text", false;
        v = j.get<std::string>();
        return true;
    }
    static Json write(const std::string& v) { return v; }
};

template <> struct FieldCodec<Vec3> {
    static const char* kind() { return "vec3"; }
    static bool read(Vec3& v, const Json& j, FieldContext&, std::string& err) {
        return detail::readVec3(v, j, err);
    }
    static Json write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};

template <> struct FieldCodec<Color> {
    static const char* kind() { return "color"; }
    static bool read(Color& v, const Json& j, FieldContext&, std::string& err) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4))
            return err = "expected [r, g, b] or [r, g, b, a]", false;
        for (auto& e : j)
            if (!e.is_number()) return err = "expected numbers in the colour", false;
        // Alpha defaults to opaque: [1, 0, 0] becomes {1, 0, 0, 1}. write puts out all four
        // numbers, so a three-number colour comes back as four.
        v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
             j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    static Json write(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <> struct FieldCodec<Prefab> {
    static const char* kind() { return "template"; }
    static bool read(Prefab& v, const Json& j, FieldContext& ctx, std::string& err) {
        if (j.is_null()) return v = {}, true;
        if (!j.is_string()) return err = "expected a template name", false;
        // Checked while loading, so a misspelt template name is reported with the field instead of
        // surfacing later when a copy is requested.
        if (!ctx.hasPrefab(j.get<std::string>()))
            return err = "unknown template '" + j.get<std::string>() + "'", false;
        v.name = j.get<std::string>();
        return true;
    }
    // An empty name is written as null, which read turns back into an empty Prefab.
    static Json write(const Prefab& v) { return v.empty() ? Json() : Json(v.name); }
};

template <> struct FieldCodec<SoundClip> {
    static const char* kind() { return "clip"; }
    static bool read(SoundClip& v, const Json& j, FieldContext& ctx, std::string& err) {
        // Null clears the field, and write returns null for an empty clip, so "no sound" survives
        // a round trip.
        if (j.is_null()) return v = {}, true;
        if (!j.is_string()) return err = "expected a sound clip name", false;
        if (!ctx.hasClip(j.get<std::string>()))
            return err = "unknown sound clip '" + j.get<std::string>() + "'", false;
        v.name = j.get<std::string>();
        return true;
    }
    static Json write(const SoundClip& v) { return v.empty() ? Json() : Json(v.name); }
};

// A reference is stored as the path of a GameObject even when T is a component. Reading resolves
// the object first and then searches it for a T; writing goes from the component back to its
// owner.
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
            // dynamic_cast also matches classes derived from T, so a Ref to a base class works.
            // The search stops at the first match, so with two fitting components the earlier one
            // in the object's list is taken.
            for (size_t i = 0; i < detail::componentCount(o) && !typed; ++i)
                typed = dynamic_cast<T*>(detail::componentAt(o, i));
            if (!typed) {
                // j must be a string here: readObjectRef succeeds with a non-null object only for
                // a string.
                err = "object '" + j.get<std::string>() + "' has no " + detail::typeNameOf(typeid(T));
                return false;
            }
            v = typed;
        }
        return true;
    }
    static Json write(const Ref<T>& v) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::writeObjectRef(v.get());
        } else {
            // The path does not say which component was meant. A null reference is written as
            // null.
            return detail::writeObjectRef(v ? detail::ownerOf(v.get()) : nullptr);
        }
    }
};

template <class E> struct FieldCodec<std::vector<E>> {
    static const char* kind() { return "list"; }
    static bool read(std::vector<E>& v, const Json& j, FieldContext& ctx, std::string& err) {
        if (!j.is_array()) return err = "expected a list", false;
        // Items are read into a separate list, so one bad item leaves v as it was. E must be
        // default-constructible.
        std::vector<E> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Each nesting level puts its index in front, so a bad number in a list of lists reads
            // "item 2: item 0: expected a number".
            if (!FieldCodec<E>::read(out[i], j[i], ctx, err))
                return err = "item " + std::to_string(i) + ": " + err, false;
        }
        v = std::move(out);
        return true;
    }
    static Json write(const std::vector<E>& v) {
        Json a = Json::array();
        for (auto& e : v)
            a.push_back(FieldCodec<E>::write(e));
        return a;
    }
};

// A list shorter than N is allowed and sets only the leading elements: reading [5, 6] into four
// ints changes the first two and keeps the other two as they were. write gives all N.
template <class E, size_t N> struct FieldCodec<std::array<E, N>> {
    static const char* kind() { return "array"; }
    static bool read(std::array<E, N>& v, const Json& j, FieldContext& ctx, std::string& err) {
        if (!j.is_array() || j.size() > N)
            return err = "expected a list of at most " + std::to_string(N), false;
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<E>::read(v[i], j[i], ctx, err))
                return err = "item " + std::to_string(i) + ": " + err, false;
        return true;
    }
    static Json write(const std::array<E, N>& v) {
        Json a = Json::array();
        for (auto& e : v)
            a.push_back(FieldCodec<E>::write(e));
        return a;
    }
};

} // namespace eng
