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

void VexoEventParams::Add(std::string key, ParamValue value) {
  if (ContainsKey(key))
    throw DuplicateKeyError(fmt::format("An item with the same key has already been added. Key: {}", key));
  _entries.emplace_back(std::move(key), std::move(value));
}

void VexoEventParams::Set(std::string key, ParamValue value) {
  for (auto& entry : _entries)
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  _entries.emplace_back(std::move(key), std::move(value));
}

bool VexoEventParams::Remove(std::string_view key) {
  auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == key; });
  if (it == _entries.end()) return false;
  _entries.erase(it);
  return true;
}

const ParamValue* VexoEventParams::Find(std::string_view key) const {
  for (const auto& entry : _entries)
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
