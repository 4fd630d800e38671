/*
 * Keeps the parameter map as a vector whose first _count entries are live and whose later ones are
 * spare, and gives the event record checked access to it. A new key takes the next spare, gets its
 * value and is counted last, so a step that throws leaves the live part as it was. Removing and
 * clearing turn live entries into spares. Lookups compare the live keys one after another.
 */
#include "sdk/analytics/vexo_game_event.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vexo {

namespace {
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
}  // namespace

std::string ParamKindName(const ParamValue& value) {
  // The exact overloads win over the generic one, so only the enumerations reach it.
  return std::visit(
      Overloaded{
          [](std::nullptr_t) -> std::string { return "null"; },
          [](const std::string&) -> std::string { return "text"; },
          [](int32_t) -> std::string { return "int"; },
          [](float) -> std::string { return "float"; },
          [](const ParamObject& o) -> std::string { return "object " + o.TypeName(); },
          [](auto e) -> std::string { return engine::TypeNameOf<decltype(e)>(); },
      },
      value);
}

VexoEventParams::VexoEventParams(std::initializer_list<Entry> entries) {
  _entries.reserve(entries.size());
  for (const auto& [key, value] : entries) Add(key, value);
}

void VexoEventParams::ThrowIfPresent(std::string_view key) const {
  if (ContainsKey(key))
    throw DuplicateKeyError(fmt::format("An item with the same key has already been added. Key: {}", key));
}

// Takes the first spare before growing: with 5 entries and _count 2, the key is written at index
// 2. The reference holds only until the vector next grows.
VexoEventParams::Entry& VexoEventParams::NextEntry(std::string_view key) {
  if (_count == _entries.size()) _entries.emplace_back();
  Entry& entry = _entries[_count];
  entry.first.assign(key);
  return entry;
}

void VexoEventParams::Add(std::string_view key, ParamValue value) {
  ThrowIfPresent(key);
  NextEntry(key).second = std::move(value);
  ++_count;
}

void VexoEventParams::AddText(std::string_view key, std::string_view text) {
  ThrowIfPresent(key);
  ParamValue& value = NextEntry(key).second;
  // A spare that last held text is assigned in place and keeps its buffer; any other kind is
  // replaced by a new string.
  if (auto* room = std::get_if<std::string>(&value)) room->assign(text);
  else value.emplace<std::string>(text);
  ++_count;
}

void VexoEventParams::Set(std::string_view key, ParamValue value) {
  for (size_t i = 0; i < _count; ++i)
    if (_entries[i].first == key) {
      _entries[i].second = std::move(value);
      return;
    }
  // The loop has shown the key to be absent, so no duplicate check is needed.
  NextEntry(key).second = std::move(value);
  ++_count;
}

bool VexoEventParams::Remove(std::string_view key) {
  const auto live = _entries.begin() + static_cast<std::ptrdiff_t>(_count);
  auto it = std::find_if(_entries.begin(), live, [&](const Entry& e) { return e.first == key; });
  if (it == live) return false;
  std::rotate(it, it + 1, live);  // the keys after it keep their order; its room goes past the map
  --_count;
  // Removing A from A, B, C leaves B, C, A with _count 2, so the dropped entry is now at index 2.
  LetGo(_entries[_count]);
  return true;
}

void VexoEventParams::Clear() {
  for (size_t i = 0; i < _count; ++i) LetGo(_entries[i]);
  _count = 0;
}

void VexoEventParams::LetGo(Entry& entry) {
  if (!std::holds_alternative<std::string>(entry.second)) entry.second = nullptr;
}

// A key stored with the null value still gives a pointer; nullptr means that the key is absent.
const ParamValue* VexoEventParams::Find(std::string_view key) const {
  for (const auto& entry : *this)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

VexoEventParams& VexoGameEvent::Params() {
  if (!EventParams) EventParams = std::make_shared<VexoEventParams>();
  return *EventParams;
}

const ParamValue* VexoGameEvent::FindParamOrThrowWithoutMap(std::string_view key) const {
  if (!EventParams)
    throw std::logic_error(fmt::format("VexoGameEvent has no parameter map to read \"{}\" from", key));
  return EventParams->Find(key);
}

void VexoGameEvent::ThrowConversion(std::string_view key, const ParamValue& value, std::string_view wanted) {
  throw ParamConversionError(
      fmt::format("Parameter \"{}\" holds {}, which cannot be read as {}", key, ParamKindName(value), wanted));
}

}  // namespace vexo
