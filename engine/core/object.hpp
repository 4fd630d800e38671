#pragma once
// Base of every engine object (game objects and components) and the weak reference `Ref<T>`.
//
// An object is live from its creation until the end-of-frame step that destroys it. Code keeps other
// objects through `Ref<T>`: a dead Ref compares equal to null, and dereferencing it throws
// `MissingReferenceError`, which every hook boundary catches and logs.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Engine hide flags (bit values as the editor tools of the original engine encode them).
enum class HideFlags : uint32_t {
  None = 0,
  HideInHierarchy = 1,
  HideInInspector = 2,
  DontSaveInEditor = 4,
  NotEditable = 8,
  DontSaveInBuild = 16,
  DontUnloadUnusedAsset = 32,
  DontSave = 52,
  HideAndDontSave = 61,
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(HideFlags set, HideFlags flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

namespace detail {
// Shared between an object and every Ref to it; outlives the object.
struct Life {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual const std::string& Name() const = 0;
  uint64_t InstanceId() const { return _instanceId; }
  bool IsAlive() const { return _life->alive; }
  HideFlags GetHideFlags() const { return _hideFlags; }
  void SetHideFlags(HideFlags flags) { _hideFlags = flags; }

  const std::shared_ptr<detail::Life>& LifeToken() const { return _life; }

 protected:
  // For a part that lives and dies with another object (a Transform with its game object): it shares
  // that object's life token.
  explicit Object(std::shared_ptr<detail::Life> life);

 private:
  friend class World;
  void MarkDead() { _life->alive = false; }

  std::shared_ptr<detail::Life> _life;
  uint64_t _instanceId;
  HideFlags _hideFlags = HideFlags::None;
};

[[noreturn]] void ThrowMissingReference(const char* typeName);

// Weak reference to an engine object, or to an interface that an engine object implements.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* p) { Reset(p); }  // NOLINT(google-explicit-constructor)
  Ref(T& p) { Reset(&p); }  // NOLINT(google-explicit-constructor)
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : _life(o.LifeToken()), _ptr(o.Unchecked()) {}  // NOLINT

  // True while the target exists.
  bool IsAlive() const { return _ptr != nullptr && _life && _life->alive; }
  explicit operator bool() const { return IsAlive(); }

  // The target, or nullptr when it is gone.
  T* TryGet() const { return IsAlive() ? _ptr : nullptr; }
  // The target; throws MissingReferenceError when it is gone or was never set.
  T* Get() const {
    if (!IsAlive()) ThrowMissingReference(typeid(T).name());
    return _ptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  // Dead and empty references are both null.
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.TryGet() == b.TryGet();
  }

  void Reset(T* p = nullptr) {
    static_assert(std::is_polymorphic_v<T>, "Ref<T> needs a polymorphic type");
    _ptr = p;
    _life.reset();
    if (p != nullptr) {
      if (auto* o = dynamic_cast<const Object*>(p)) _life = o->LifeToken();
      else _ptr = nullptr;  // not an engine object: no way to know its lifetime
    }
  }

  // For conversions between Ref types; not for general use.
  const std::shared_ptr<detail::Life>& LifeToken() const { return _life; }
  T* Unchecked() const { return _ptr; }

 private:
  std::shared_ptr<detail::Life> _life;
  T* _ptr = nullptr;
};

}  // namespace engine
