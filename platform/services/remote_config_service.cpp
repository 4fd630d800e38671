/*
 * Looks up remote keys in one JSON object and converts each value to the C++ type asked for. The
 * getters go through one lookup and share one fallback: an absent key gives the caller's default
 * silently, a value of the wrong kind gives it with a warning. The service accessors at the end
 * pick the instance that belongs to the current world.
 */
#include "platform/services/remote_config_service.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/log/log.hpp"
#include "platform/recording/backend_slot.hpp"
#include "platform/services/remote_config_backend.hpp"

namespace platform {
namespace {

template <class T>
bool WholeNumberIn(const nlohmann::json& v, T& out) {
  // Must come before the signed test: nlohmann's is_number_integer() is true for unsigned values
  // too, and 2^63 read as int64_t would turn negative.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (!std::in_range<T>(u)) return false;
    out = static_cast<T>(u);
    return true;
  }
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (!std::in_range<T>(i)) return false;
    out = static_cast<T>(i);
    return true;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 30.0 is a whole number; the range test is done in double before the conversion.
    if (!std::isfinite(d) || std::trunc(d) != d) return false;
    // The 64-bit max has no exact double (2^63 - 1 rounds up to 2^63), but min is a power of two
    // and exact, so -2 * min gives the exclusive upper bound. For int, 2147483647.0 passes and
    // 2147483648.0 is refused. T must be signed: an unsigned min of 0 would leave an empty range.
    if (d < static_cast<double>(std::numeric_limits<T>::min()) || d >= -2.0 * static_cast<double>(std::numeric_limits<T>::min()))
      return false;
    out = static_cast<T>(d);
    return true;
  }
  return false;
}

}  // namespace

// ---- RuntimeConfig ----

const nlohmann::json* RuntimeConfig::Find(std::string_view key) const {
  auto it = _values.find(std::string(key));
  // A JSON null counts as absent, so it gives the default without a warning, and HasKey and
  // GetKeys leave it out too.
  if (it == _values.end() || it->is_null()) return nullptr;
  return &*it;
}

template <class T>
T RuntimeConfig::Mismatch(std::string_view key, std::string_view wanted, T defaultValue) const {
  // Callers must have found the key first, since the result of Find is dereferenced unchecked.
  engine::Log::Warning("Remote config: '" + std::string(key) + "' holds " + Find(key)->type_name() + ", not " +
                       std::string(wanted) + "; the default is used");
  return defaultValue;
}

std::string RuntimeConfig::GetString(std::string_view key, std::string_view defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return std::string(defaultValue);
  if (!v->is_string()) return Mismatch(key, "a string", std::string(defaultValue));
  return v->get<std::string>();
}

bool RuntimeConfig::GetBool(std::string_view key, bool defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return defaultValue;
  if (!v->is_boolean()) return Mismatch(key, "a bool", defaultValue);
  return v->get<bool>();
}

float RuntimeConfig::GetFloat(std::string_view key, float defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return defaultValue;
  if (!v->is_number()) return Mismatch(key, "a number", defaultValue);
  double d = v->get<double>();
  // Tested in double because converting an out-of-range value such as 1e39 to float is undefined.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return Mismatch(key, "a float in range", defaultValue);
  return static_cast<float>(d);
}

int RuntimeConfig::GetInt(std::string_view key, int defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return defaultValue;
  int out = 0;
  // 30.0 gives 30; 30.5 or 3000000000 gives the default.
  if (!WholeNumberIn(*v, out)) return Mismatch(key, "a 32-bit whole number", defaultValue);
  return out;
}

int64_t RuntimeConfig::GetLong(std::string_view key, int64_t defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return defaultValue;
  int64_t out = 0;
  if (!WholeNumberIn(*v, out)) return Mismatch(key, "a 64-bit whole number", defaultValue);
  return out;
}

std::string RuntimeConfig::GetJson(std::string_view key, std::string_view defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return std::string(defaultValue);
  // Handed back as it stands, without being parsed, so malformed text reaches the caller.
  if (v->is_string()) return v->get<std::string>();
  if (!v->is_object() && !v->is_array()) return Mismatch(key, "JSON", std::string(defaultValue));
  return v->dump();
}

bool RuntimeConfig::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::vector<std::string> RuntimeConfig::GetKeys() const {
  std::vector<std::string> keys;
  for (auto it = _values.begin(); it != _values.end(); ++it)
    if (!it->is_null()) keys.push_back(it.key());
  return keys;
}

void RuntimeConfig::Replace(nlohmann::json values) {
  // Throws before the move, so a refused value leaves the old configuration in place.
  if (!values.is_object()) throw std::invalid_argument("a configuration is a JSON object");
  _values = std::move(values);
}

// ---- the current world's service ----

RemoteConfigService& RemoteConfigService::Get() {
  return BackendSlot<RemoteConfigService>::Of().GetOr<RemoteConfigBackend>();
}

RemoteConfigService* RemoteConfigService::TryGet() { return BackendSlot<RemoteConfigService>::TryInstalled(); }

}  // namespace platform
