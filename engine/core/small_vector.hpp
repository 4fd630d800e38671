#pragma once
// A list that keeps its first N elements inside itself and moves to the heap only when it grows past
// them: for the short lists objects carry (a renderer's material slots), so that making and copying
// such an object allocates nothing in the usual case.
//   SmallVector<std::shared_ptr<Material>, 2> slots{a, b};
// Contiguous like std::vector (a std::span can view it); a move of an inline list moves its elements,
// so pointers into it do not survive a move as they would with std::vector.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class T, size_t N>
class SmallVector {
  static_assert(N > 0, "a small vector keeps at least one element inline");
  static_assert(std::is_nothrow_move_constructible_v<T>, "elements are moved when the list grows");

 public:
  using value_type = T;
  using size_type = size_t;
  using iterator = T*;
  using const_iterator = const T*;

  SmallVector() = default;
  SmallVector(std::initializer_list<T> values) { AssignOrUndo(values.begin(), values.end()); }
  SmallVector(const SmallVector& other) { AssignOrUndo(other.begin(), other.end()); }
  SmallVector(SmallVector&& other) noexcept { TakeFrom(other); }
  ~SmallVector() {
    clear();
    FreeHeap();
  }

  SmallVector& operator=(const SmallVector& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  SmallVector& operator=(SmallVector&& other) noexcept {
    if (this != &other) {
      clear();
      FreeHeap();
      TakeFrom(other);
    }
    return *this;
  }

  size_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  size_t capacity() const { return _capacity; }
  static constexpr size_t inline_capacity() { return N; }
  bool is_inline() const { return _data == Inline(); }

  T* data() { return _data; }
  const T* data() const { return _data; }
  T* begin() { return _data; }
  T* end() { return _data + _size; }
  const T* begin() const { return _data; }
  const T* end() const { return _data + _size; }
  T& operator[](size_t i) { return _data[i]; }
  const T& operator[](size_t i) const { return _data[i]; }
  T& front() { return _data[0]; }
  T& back() { return _data[_size - 1]; }
  const T& front() const { return _data[0]; }
  const T& back() const { return _data[_size - 1]; }

  void reserve(size_t wanted) {
    if (wanted > _capacity) Grow(wanted);
  }

  template <class... A>
  T& emplace_back(A&&... args) {
    if (_size == _capacity) {
      // Made before the move, so that an argument from this list stays valid.
      T value(std::forward<A>(args)...);
      Grow(_capacity * 2);
      return Counted(*::new (static_cast<void*>(_data + _size)) T(std::move(value)));
    }
    // Counted once made: an element whose making throws is not one of the list's.
    return Counted(*::new (static_cast<void*>(_data + _size)) T(std::forward<A>(args)...));
  }
  void push_back(const T& value) { emplace_back(value); }
  void push_back(T&& value) { emplace_back(std::move(value)); }
  void pop_back() { _data[--_size].~T(); }

  // New elements are value-initialised.
  void resize(size_t n) {
    if (n < _size) {
      std::destroy(_data + n, _data + _size);
      _size = n;
      return;
    }
    reserve(n);
    for (; _size < n; ++_size) ::new (static_cast<void*>(_data + _size)) T();
  }

  void clear() {
    std::destroy(_data, _data + _size);
    _size = 0;
  }

  // Replaces the elements with [first, last), which may be a part of this list.
  template <class It>
  void assign(It first, It last) {
    if constexpr (std::is_pointer_v<It>) {
      if (!std::less<const T*>{}(first, _data) && std::less<const T*>{}(first, _data + _size)) {
        SmallVector copy;
        copy.assign(first, last);
        *this = std::move(copy);
        return;
      }
    }
    clear();
    reserve(static_cast<size_t>(std::distance(first, last)));
    for (; first != last; ++first, ++_size) ::new (static_cast<void*>(_data + _size)) T(*first);
  }

 private:
  // For a constructor: a copy that throws part way takes back what it made (no destructor runs for a
  // list whose constructor did not finish).
  void AssignOrUndo(const T* first, const T* last) {
    try {
      assign(first, last);
    } catch (...) {
      clear();
      FreeHeap();
      throw;
    }
  }

  T& Counted(T& made) {
    ++_size;
    return made;
  }

  T* Inline() { return std::launder(reinterpret_cast<T*>(_inline)); }
  const T* Inline() const { return std::launder(reinterpret_cast<const T*>(_inline)); }

  void Grow(size_t wanted) {
    size_t capacity = std::max(wanted, N * 2);
    T* fresh = std::allocator<T>().allocate(capacity);
    std::uninitialized_move(_data, _data + _size, fresh);
    std::destroy(_data, _data + _size);
    FreeHeap();
    _data = fresh;
    _capacity = capacity;
  }
  void FreeHeap() {
    if (!is_inline()) std::allocator<T>().deallocate(_data, _capacity);
    _data = Inline();
    _capacity = N;
  }
  // Takes `other`'s elements (its heap block, or moves of its inline ones); `other` is left empty.
  void TakeFrom(SmallVector& other) noexcept {
    if (other.is_inline()) {
      std::uninitialized_move(other._data, other._data + other._size, _data);
      _size = other._size;
      other.clear();
      return;
    }
    _data = other._data;
    _size = other._size;
    _capacity = other._capacity;
    other._data = other.Inline();
    other._size = 0;
    other._capacity = N;
  }

  alignas(T) std::byte _inline[N * sizeof(T)];
  T* _data = Inline();
  size_t _size = 0;
  size_t _capacity = N;
};

}  // namespace engine
