#pragma once
// Fields of an event line or a service record written without a JSON tree: each value a string, an
// integer, a real, a boolean, null or an object of further fields, all borrowed for the one call. The text is the very text the JSON
// library would write for the same object (keys in order, no spaces), so a line reads the same
// whichever way it was written; what this writer cannot promise to write the same (a byte outside
// printable ASCII, a quote or a backslash, a key given twice, too many fields) it declines, and the
// caller writes that one through a JSON tree instead.
#include <cstddef>
#include <concepts>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

struct PlainField {
  enum class Kind : unsigned char { Text, Integer, Real, Boolean, Null, Object };

  PlainField() = default;
  PlainField(std::string_view k, std::string_view v) : key(k), kind(Kind::Text), text(v) {}
  PlainField(std::string_view k, const char* v) : PlainField(k, std::string_view(v)) {}
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  PlainField(std::string_view k, I v) : key(k), kind(Kind::Integer), integer(static_cast<long long>(v)) {}
  PlainField(std::string_view k, double v) : key(k), kind(Kind::Real), real(v) {}
  PlainField(std::string_view k, bool v) : key(k), kind(Kind::Boolean), boolean(v) {}
  PlainField(std::string_view k, std::nullptr_t) : key(k), kind(Kind::Null) {}
  PlainField(std::string_view k, std::span<const PlainField> m) : key(k), kind(Kind::Object), members(m) {}

  std::string_view key;
  Kind kind = Kind::Text;
  std::string_view text;
  long long integer = 0;
  double real = 0;
  bool boolean = false;
  std::span<const PlainField> members;  // an object's fields
};

// The most fields one plain object holds (each object on its own), the fixed ones of a line or a
// record included.
inline constexpr std::size_t kMaxPlainFields = 16;

// Appends the object's text to `out` (nothing is allocated once `out` has the room). False, with
// `out` as it was, when the writer declines (see above).
bool AppendPlainObject(std::string& out, std::span<const PlainField> fields);

// The same object as a JSON tree, each field assigned in order.
nlohmann::json PlainFieldsToJson(std::span<const PlainField> fields);

}  // namespace platform
