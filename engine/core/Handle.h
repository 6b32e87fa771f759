#pragma once
// Handles to objects and components that read as empty once their target is destroyed.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/GameThread.h"
#include "engine/core/Pool.h"

namespace eng {

class Object;

/// Generation-checked slot of a live Object. Owned by the process; objects register on
/// construction and unregister on destruction, which bumps the slot's generation. Like the
/// objects, touched by the thread that steps the world alone (GameThread.h): no lock.
class ObjectSlots {
  public:
    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0; // 0 never names a live object
        constexpr bool operator==(const Id&) const = default;
    };
    static Id add(Object* object);
    static void remove(Id id);
    /// The live object for `id`, or null once it has been destroyed.
    static Object* get(Id id) {
#ifndef NDEBUG
        game_thread::check("handle");
#endif
        auto& s = slots();
        if (id.generation == 0 || id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static size_t liveCount();

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Every handle's look-up reads these: a variable of the class itself (set up before any
    // code runs, gone after every other), not one behind a call and a first-use check.
    static inline std::vector<Slot> slots_;
    static inline std::vector<uint32_t> freeList_;
    static std::vector<Slot>& slots() { return slots_; }
    static std::vector<uint32_t>& freeList() { return freeList_; }
};

/// Base of everything a handle can point at (game objects and components).
class Object {
  public:
    Object() : id_(ObjectSlots::add(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectSlots::remove(id_); }
    // Objects of one size are kept together (see Pool.h).
    static void* operator new(std::size_t size) { return pool::take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { pool::give(p, size); }
    ObjectSlots::Id objectId() const { return id_; }

  private:
    ObjectSlots::Id id_;
};

/// A weak reference: `get()` is null once the target is destroyed. Never dangles.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->objectId() : ObjectSlots::Id{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(ObjectSlots::get(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }
    /// True when this handle was set and its target has since been destroyed.
    bool destroyed() const { return id_.generation != 0 && get() == nullptr; }
    ObjectSlots::Id id() const { return id_; }

  private:
    ObjectSlots::Id id_;
};

} // namespace eng
