#include "game/player/uuid.hpp"

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"

namespace game {
namespace {

// Class-level registry: component (by instance id, never reused) to identifier, identifier to component.
std::unordered_map<uint64_t, std::string> m_ObjToUUID;
std::unordered_map<std::string, engine::Ref<UUID>> m_UUIDtoObj;

void GiveNewId(UUID* aID, std::string& uuid, std::string& backup) {
  std::string id;
  do id = UUID::NewId();
  while (m_UUIDtoObj.contains(id));
  uuid = id;
  backup = id;
  m_UUIDtoObj[id] = engine::Ref<UUID>(aID);
  m_ObjToUUID[aID->InstanceId()] = id;
}

}  // namespace

void UUID::RegisterUUID(UUID* aID) {
  if (aID == nullptr) throw std::invalid_argument("UUID::RegisterUUID: null component");
  const uint64_t key = aID->InstanceId();

  // 1. Already known: it keeps the identifier it was registered with.
  if (auto known = m_ObjToUUID.find(key); known != m_ObjToUUID.end()) {
    aID->m_UUID = known->second;
    aID->m_IDBackup = known->second;
    m_UUIDtoObj.try_emplace(known->second, engine::Ref<UUID>(aID));
    return;
  }
  // 2. No identifier yet.
  if (aID->m_UUID.empty()) {
    GiveNewId(aID, aID->m_UUID, aID->m_IDBackup);
    return;
  }
  auto holder = m_UUIDtoObj.find(aID->m_UUID);
  // 3. Nobody holds the stored identifier: it is this component's.
  if (holder == m_UUIDtoObj.end()) {
    m_UUIDtoObj.emplace(aID->m_UUID, engine::Ref<UUID>(aID));
    m_ObjToUUID[key] = aID->m_UUID;
    return;
  }
  // 4. The component itself holds it.
  if (holder->second.TryGet() == aID) {
    m_ObjToUUID[key] = aID->m_UUID;
    return;
  }
  // 5. Its holder has been destroyed: the component takes it over.
  if (!holder->second.IsAlive()) {
    holder->second = engine::Ref<UUID>(aID);
    m_ObjToUUID[key] = aID->m_UUID;
    return;
  }
  // 6. A live other component holds it: this one is a copy and gets its own.
  GiveNewId(aID, aID->m_UUID, aID->m_IDBackup);
}

void UUID::UnregisterUUID(UUID* aID) {
  if (aID == nullptr) throw std::invalid_argument("UUID::UnregisterUUID: null component");
  // The identifier's entry goes only when it is this component's (or its holder is gone), so that
  // unregistering a copy never unregisters the live object it was copied from.
  if (auto holder = m_UUIDtoObj.find(aID->m_UUID); holder != m_UUIDtoObj.end()) {
    UUID* current = holder->second.TryGet();
    if (current == nullptr || current == aID) m_UUIDtoObj.erase(holder);
  }
  m_ObjToUUID.erase(aID->InstanceId());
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
  auto it = m_UUIDtoObj.find(std::string(id));
  return it == m_UUIDtoObj.end() ? nullptr : it->second.TryGet();
}

size_t UUID::RegisteredCount() { return m_UUIDtoObj.size(); }

}  // namespace game
