#pragma once
// UUID: the component that gives a saved scene object its stable identifier text, and the class-level
// registry of identifiers of live objects.
//
// A scene builder gives the stored identifier when it adds the component:
//   go.AddComponent<game::UUID>("3f2b9c1e-8d4a-4b6f-9e21-7c5d0a1b2e3f");
// The component registers when it is created (the engine's "after load": a scene's builder and every
// clone of a template run it), so
//   - an identifier stored in the scene stays the same across runs;
//   - a second live object built with the identifier of a live one gets a fresh random identifier;
//   - a reloaded level's objects take over the identifiers of the destroyed objects of its last load;
//   - an object built without an identifier gets a fresh random one.
// Destroying the object unregisters its identifier and clears it.
//
// Identifiers: 36 characters, lower-case hexadecimal in groups 8-4-4-4-12 joined by hyphens; new ones
// are random RFC 4122 version 4 identifiers drawn from the operating system's entropy
// (std::random_device), not from engine::Random: they must not repeat the identifiers of earlier runs
// kept in the save file, and drawing them must not shift the game's seeded random sequence.
// The registry, a hash table on the identifier text (the same cost per identifier at any count), keeps
// room for an entry for every UUID component there is, taken as the components are made (as the level
// is built), and holds the texts in its entries, so registering in play (a zone opening) allocates
// nothing. Main thread only (the registry has no lock; objects are only built on the main thread).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/world.hpp"

namespace game {

// An identifier's text, held in place up to the well-formed length (no heap block), in a string beyond.
class IdText {
 public:
  static constexpr size_t kHeld = 36;

  IdText() = default;
  explicit IdText(std::string_view text) { Assign(text); }
  void Assign(std::string_view text);
  std::string_view View() const { return _size <= kHeld ? std::string_view(_held.data(), _size) : std::string_view(_longer); }

 private:
  std::array<char, kHeld> _held{};
  uint32_t _size = 0;  // > kHeld: the text is in _longer (its length here saturates)
  std::string _longer;
};

class UUID : public engine::Component {
 public:
  // The length of a well-formed identifier.
  static constexpr size_t kIdLength = IdText::kHeld;

  UUID();
  explicit UUID(std::string storedId);
  ~UUID() override;

  // The identifier ("" after the object was destroyed).
  const std::string& ID() const { return m_UUID; }
  // The identifier stored with the scene (scene files set it before the component is created).
  void SetStoredId(std::string id) {
    m_UUID = id;
    _storedId = std::move(id);
  }
  // Whether the identifier is the one its scene entry gave: only such an identifier is the same at the
  // next launch, so only then can what is saved under it (a payment, a paint) be found again.
  bool IsFixed() const { return !_storedId.empty() && m_UUID == _storedId; }
  // For an object that saves under its identifier: an error line naming the scene and the object when
  // the identifier is not fixed ("what" is what would be forgotten, e.g. "its paint").
  static void ReportUnfixedId(const engine::Component& saver, std::string_view what);

  // The registration rules; see uuid.cpp. Null throws std::invalid_argument.
  static void RegisterUUID(UUID* aID);
  static void UnregisterUUID(UUID* aID);

  // The engine's load and save points: each registers the component when its identifier is absent
  // or differs from the one last confirmed by the registry.
  void OnAfterAssetLoad();
  void OnBeforeAssetSave();

  // A new random identifier: 8-4-4-4-12 lower-case hexadecimal, version 4, RFC 4122 variant.
  static std::string NewId();
  // True for 36 characters of lower-case hexadecimal in groups 8-4-4-4-12 joined by hyphens.
  static bool IsWellFormed(std::string_view id);

  // The live component registered with the identifier, or nullptr (inspection and tests).
  static UUID* Find(std::string_view id);
  static size_t RegisteredCount();

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  static void GiveNewId(UUID* aID);
  void Remember();  // the registry's record: registered with m_UUID

  std::string m_UUID;      // stored with the scene
  std::string m_IDBackup;  // run-time: the identifier last confirmed by the registry
  std::string _storedId;   // what the scene entry gave, if anything
  // The registry's record of this component: registered, with that identifier.
  bool _registered = false;
  IdText _registeredId;
};

}  // namespace game
