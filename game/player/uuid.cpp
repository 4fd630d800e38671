#include "game/player/uuid.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"

namespace game {
namespace {

// Class-level registry: identifier to component, an open-addressing hash table. The slots, a power of
// two at most half full, hold an entry's place in the entry list and the entry's hash (so a probe and
// a removal read only the slots until the hash matches); they are probed linearly from the hash, and
// the gap a removed entry leaves is closed by shifting the entries after it back (no tombstones). A
// removed entry's place in the list is taken again by the next one added. Registering, finding and
// unregistering each cost the same at any size. The room of both covers the entries there are and one
// for every UUID component not registered yet, taken as the components are made (see UUID::UUID), so a
// register in play never grows them.
struct Entry {
  IdText id;
  engine::Ref<UUID> holder;
  uint32_t hash = 0;
  bool used = false;
};
struct Slot {
  uint32_t entry = UINT32_MAX;  // place in gEntries; UINT32_MAX: free
  uint32_t hash = 0;
  bool Free() const { return entry == UINT32_MAX; }
};
std::vector<Entry> gEntries;        // in no order; an unused one waits in gUnused
std::vector<uint32_t> gUnused;      // places in gEntries free to take again
std::vector<Slot> gSlots;
size_t gCount = 0;       // entries in use
size_t gComponents = 0;  // UUID components alive
size_t gRegistered = 0;  // of them, those registered (each holding the entry it was registered with)

uint32_t HashOf(std::string_view id) {
  const size_t h = std::hash<std::string_view>{}(id);
  return static_cast<uint32_t>(h ^ (h >> 32));
}
size_t Home(uint32_t hash) { return hash & (gSlots.size() - 1); }
size_t Next(size_t slot) { return (slot + 1) & (gSlots.size() - 1); }

// The slot holding the identifier, or the free slot its probe ends at. The table is not empty.
size_t Probe(std::string_view id, uint32_t hash) {
  size_t slot = Home(hash);
  for (; !gSlots[slot].Free(); slot = Next(slot))
    if (gSlots[slot].hash == hash && gEntries[gSlots[slot].entry].id.View() == id) break;
  return slot;
}

// Room for `entries` entries in use: the list's, and slots at least twice as many.
void Reserve(size_t entries) {
  if (gEntries.capacity() < entries) {
    const size_t room = std::max(entries, 2 * gEntries.capacity());
    gEntries.reserve(room);
    gUnused.reserve(room);
  }
  if (gSlots.size() >= 2 * entries && !gSlots.empty()) return;
  size_t count = std::max<size_t>(16, gSlots.size());
  while (count < 2 * entries) count *= 2;
  gSlots.assign(count, Slot{});
  for (uint32_t i = 0; i < gEntries.size(); ++i) {
    if (!gEntries[i].used) continue;
    size_t slot = Home(gEntries[i].hash);
    while (!gSlots[slot].Free()) slot = Next(slot);
    gSlots[slot] = Slot{i, gEntries[i].hash};
  }
}

Entry* FindEntry(std::string_view id) {
  if (gCount == 0) return nullptr;
  const Slot& slot = gSlots[Probe(id, HashOf(id))];
  return slot.Free() ? nullptr : &gEntries[slot.entry];
}

// Adds the entry unless the identifier has one (then it is left as it is).
void AddEntry(std::string_view id, UUID* holder) {
  // The components' room covers this; a register beyond it (an entry kept for a holder destroyed
  // without unregistering) grows the table as a last resort.
  if (gSlots.size() < 2 * (gCount + 1) || (gUnused.empty() && gEntries.size() == gEntries.capacity())) Reserve(gCount + 1);
  const uint32_t hash = HashOf(id);
  const size_t slot = Probe(id, hash);
  if (!gSlots[slot].Free()) return;
  uint32_t place;
  if (gUnused.empty()) {
    place = static_cast<uint32_t>(gEntries.size());
    gEntries.emplace_back();
  } else {
    place = gUnused.back();
    gUnused.pop_back();
  }
  Entry& e = gEntries[place];
  e.id.Assign(id);
  e.holder = engine::Ref<UUID>(holder);
  e.hash = hash;
  e.used = true;
  gSlots[slot] = Slot{place, hash};
  ++gCount;
}

// Removes the entry in `slot`.
void RemoveAt(size_t slot) {
  Entry& e = gEntries[gSlots[slot].entry];
  e.used = false;
  e.holder = nullptr;
  e.id.Assign({});
  gUnused.push_back(gSlots[slot].entry);
  --gCount;
  // Close the gap: each entry after it up to the next free slot moves back into it when the gap lies
  // between the entry's home slot and where it sits.
  const size_t mask = gSlots.size() - 1;
  size_t hole = slot;
  for (size_t at = Next(slot); !gSlots[at].Free(); at = Next(at)) {
    const size_t home = Home(gSlots[at].hash);
    if (((at - home) & mask) >= ((at - hole) & mask)) {
      gSlots[hole] = gSlots[at];
      hole = at;
    }
  }
  gSlots[hole] = Slot{};
}

// Room for every component not registered yet to add its entry.
void ReserveEntries() { Reserve(gCount + gComponents - gRegistered); }

}  // namespace

void IdText::Assign(std::string_view text) {
  _size = static_cast<uint32_t>(std::min<size_t>(text.size(), UINT32_MAX));
  if (text.size() <= kHeld) {
    std::copy(text.begin(), text.end(), _held.begin());
    _longer.clear();
  } else {
    _longer.assign(text);
  }
}

UUID::UUID() {
  ++gComponents;
  ReserveEntries();
}

UUID::UUID(std::string storedId) : m_UUID(std::move(storedId)) {
  ++gComponents;
  ReserveEntries();
}

UUID::~UUID() {
  --gComponents;
  if (_registered) --gRegistered;
}

void UUID::GiveNewId(UUID* aID) {
  std::string id;
  do id = UUID::NewId();
  while (FindEntry(id) != nullptr);
  aID->m_UUID = id;
  aID->m_IDBackup = id;
  AddEntry(id, aID);
  aID->Remember();
}

void UUID::Remember() {
  if (!_registered) ++gRegistered;
  _registered = true;
  _registeredId.Assign(m_UUID);
}

void UUID::RegisterUUID(UUID* aID) {
  if (aID == nullptr) throw std::invalid_argument("UUID::RegisterUUID: null component");

  // 1. Already known: it keeps the identifier it was registered with.
  if (aID->_registered) {
    const std::string_view known = aID->_registeredId.View();
    aID->m_UUID.assign(known);
    aID->m_IDBackup.assign(known);
    AddEntry(known, aID);
    return;
  }
  // 2. No identifier yet.
  if (aID->m_UUID.empty()) {
    GiveNewId(aID);
    return;
  }
  Entry* holder = FindEntry(aID->m_UUID);
  // 3. Nobody holds the stored identifier: it is this component's.
  if (holder == nullptr) {
    AddEntry(aID->m_UUID, aID);
    aID->Remember();
    return;
  }
  // 4. The component itself holds it.
  if (holder->holder.TryGet() == aID) {
    aID->Remember();
    return;
  }
  // 5. Its holder has been destroyed: the component takes it over.
  if (!holder->holder.IsAlive()) {
    holder->holder = engine::Ref<UUID>(aID);
    aID->Remember();
    return;
  }
  // 6. A live other component holds it: this one is a copy and gets its own.
  GiveNewId(aID);
}

void UUID::UnregisterUUID(UUID* aID) {
  if (aID == nullptr) throw std::invalid_argument("UUID::UnregisterUUID: null component");
  // The identifier's entry goes only when it is this component's (or its holder is gone), so that
  // unregistering a copy never unregisters the live object it was copied from.
  if (gCount != 0) {
    const size_t slot = Probe(aID->m_UUID, HashOf(aID->m_UUID));
    if (!gSlots[slot].Free()) {
      UUID* current = gEntries[gSlots[slot].entry].holder.TryGet();
      if (current == nullptr || current == aID) RemoveAt(slot);
    }
  }
  if (aID->_registered) --gRegistered;
  aID->_registered = false;
}

void UUID::OnAfterAssetLoad() {
  if (m_UUID.empty() || m_UUID != m_IDBackup) RegisterUUID(this);
}

void UUID::OnBeforeAssetSave() {
  if (m_UUID.empty() || m_UUID != m_IDBackup) RegisterUUID(this);
}

void UUID::OnCreate() { OnAfterAssetLoad(); }

void UUID::ReportUnfixedId(const engine::Component& saver, std::string_view what) {
  const UUID* id = saver.GetComponent<UUID>();
  // Only an object of a scene file is checked: one made in code has no entry to give it an id.
  if ((id != nullptr && id->IsFixed()) || saver.GetGameObject().GetScene().Path().empty()) return;
  std::string path = saver.GetGameObject().Name();
  for (const engine::Transform* t = saver.GetTransform().Parent(); t != nullptr; t = t->Parent())
    path = t->GetGameObject().Name() + "/" + path;
  engine::Log::Error(fmt::format("{}: object '{}': {}, so {} is forgotten at the next launch", saver.GetGameObject().GetScene().Path(),
                                 path, id == nullptr ? "no UUID component" : "no fixed m_UUID (a new id each run)", what));
}

void UUID::OnDestroyed() {
  UnregisterUUID(this);
  m_UUID.clear();
}

std::string UUID::NewId() {
  static std::random_device device;
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const uint32_t word = device();
    for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0x0F]);
  }
  return out;
}

bool UUID::IsWellFormed(std::string_view id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

UUID* UUID::Find(std::string_view id) {
  Entry* entry = FindEntry(id);
  return entry == nullptr ? nullptr : entry->holder.TryGet();
}

size_t UUID::RegisteredCount() { return gCount; }

}  // namespace game
