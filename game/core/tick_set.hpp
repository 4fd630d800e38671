#pragma once
// A set of receivers of one tick interface, walked by UpdateManager's passes.
//
// Each receiver is held at most once, through a weak reference. Registration order is kept while
// nothing has been removed; a removal leaves a hole that the next registration fills (the hole
// vacated last first), so adding and removing cost O(1). A receiver destroyed without being removed
// is dropped the next time the set is walked or its address is seen again.
#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"

namespace game {

template <class I>
class TickSet {
 public:
  // False when it was already present.
  bool Add(I& receiver) {
    const I* key = &receiver;
    if (auto it = _index.find(key); it != _index.end()) {
      if (_slots[it->second].IsAlive()) return false;
      Vacate(it);  // a dead receiver at a reused address
    }
    size_t slot;
    if (!_free.empty()) {
      slot = _free.back();
      _free.pop_back();
      _slots[slot] = engine::Ref<I>(&receiver);
    } else {
      slot = _slots.size();
      _slots.emplace_back(&receiver);
    }
    _index.emplace(key, slot);
    return true;
  }

  // False when it was absent.
  bool Remove(I& receiver) {
    auto it = _index.find(&receiver);
    if (it == _index.end()) return false;
    const bool wasLive = _slots[it->second].IsAlive();
    Vacate(it);
    return wasLive;
  }

  bool Contains(I& receiver) const {
    auto it = _index.find(&receiver);
    return it != _index.end() && _slots[it->second].IsAlive();
  }

  size_t Count() const { return _index.size(); }

  // Room for `receivers` registered at once, in the set and in its pass buffer, so that they register
  // and are walked without growing a list (taken as the level is built; grown at least twice over).
  void Reserve(size_t receivers) {
    if (_slots.capacity() >= receivers) return;
    const size_t room = std::max(receivers, 2 * _slots.capacity());
    _slots.reserve(room);
    _free.reserve(room);
    _pass.reserve(room);
  }
  // The buffer a pass takes its snapshot into (reused from pass to pass), and whether a pass holds it.
  std::vector<engine::Ref<I>>& PassBuffer() { return _pass; }
  bool& PassBusy() { return _passBusy; }
  // Forgets every receiver (the set's memory stays for the next run).
  void Clear() {
    _slots.clear();
    _free.clear();
    _index.clear();
  }

  // The live receivers in set order, copied: the pass walks the copy, so the set may change under it.
  std::vector<engine::Ref<I>> Snapshot() {
    std::vector<engine::Ref<I>> out;
    SnapshotInto(out);
    return out;
  }
  // The same into `out` (cleared first), so that a pass can reuse its buffer.
  void SnapshotInto(std::vector<engine::Ref<I>>& out) {
    out.clear();
    out.reserve(_index.size());
    for (size_t slot = 0; slot < _slots.size(); ++slot) {
      engine::Ref<I>& ref = _slots[slot];
      if (ref.IsAlive()) {
        out.push_back(ref);
      } else if (ref.Unchecked() != nullptr) {  // destroyed while registered
        if (auto it = _index.find(ref.Unchecked()); it != _index.end() && it->second == slot) Vacate(it);
        else {
          ref.Reset();
          _free.push_back(slot);
        }
      }
    }
  }

 private:
  // Its nodes come from a pool that keeps what a removal gave back: a receiver that comes and goes
  // (a pooled object, enabled and disabled) is registered again without a heap allocation, and new
  // ones take the heap only when the pool grows.
  using Index = std::pmr::unordered_map<const I*, size_t>;

  void Vacate(typename Index::iterator it) {
    _slots[it->second].Reset();
    _free.push_back(it->second);
    _index.erase(it);
  }

  std::vector<engine::Ref<I>> _slots;  // empty entries are holes
  std::vector<size_t> _free;           // holes, the one vacated last at the back
  std::vector<engine::Ref<I>> _pass;   // see PassBuffer
  bool _passBusy = false;
  std::pmr::unsynchronized_pool_resource _indexNodes;
  Index _index{&_indexNodes};  // receiver -> slot
};

}  // namespace game
