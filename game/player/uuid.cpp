#include "game/player/uuid.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"

namespace game {
namespace {

// Class-level registry: identifier to component, sorted by identifier. Its room covers an entry for
// every UUID component there is beside the entries it has (see UUID::UUID).
struct Entry {
  IdText id;
  engine::Ref<UUID> holder;
};
std::vector<Entry> gEntries;
size_t gComponents = 0;  // UUID components alive

std::vector<Entry>::iterator LowerBound(std::string_view id) {
  return std::lower_bound(gEntries.begin(), gEntries.end(), id, [](const Entry& e, std::string_view v) { return e.id.View() < v; });
}

Entry* FindEntry(std::string_view id) {
  auto it = LowerBound(id);
  return it != gEntries.end() && it->id.View() == id ? &*it : nullptr;
}

// Adds the entry unless the identifier has one (then it is left as it is).
void AddEntry(std::string_view id, UUID* holder) {
  auto it = LowerBound(id);
  if (it != gEntries.end() && it->id.View() == id) return;
  gEntries.insert(it, Entry{IdText(id), engine::Ref<UUID>(holder)});
}

void ReserveEntries() {
  const size_t needed = gEntries.size() + gComponents;
  if (gEntries.capacity() < needed) gEntries.reserve(std::max(needed, 2 * gEntries.capacity()));
}

}  // namespace

void IdText::Assign(std::string_view text) {
  _size = text.size();
  if (_size <= kHeld) {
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

UUID::~UUID() { --gComponents; }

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
  auto it = LowerBound(aID->m_UUID);
  if (it != gEntries.end() && it->id.View() == aID->m_UUID) {
    UUID* current = it->holder.TryGet();
    if (current == nullptr || current == aID) gEntries.erase(it);
  }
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

size_t UUID::RegisteredCount() { return gEntries.size(); }

}  // namespace game
