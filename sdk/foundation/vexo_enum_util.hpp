#pragma once
// Enum parsing by member name, without reflection.
//
// An enum becomes parseable by listing its names once, next to its declaration:
//
//   enum class Fruit { Apple = 1, Pear = 2, Plum = 4 };
//   template <> struct vexo::EnumNames<Fruit> {
//     static constexpr vexo::EnumName<Fruit> names[] = {{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear},
//                                                       {"Plum", Fruit::Plum}};
//   };
//
// The text is then read as the platform's enum parse reads it: surrounding blanks are ignored;
// a member name matches whatever its letter case ("pear"); a number ("2", "-1", "+4") gives that
// value even when no member has it, as long as it fits the underlying type; comma-separated names
// ("Apple, Plum") give the bitwise OR of their values.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/log/log.hpp"

namespace vexo {

template <class T>
struct EnumName {
  std::string_view name;
  T value;
};

// Specialise for each parseable enum with `static constexpr EnumName<T> names[] = {...};`.
template <class T>
struct EnumNames;

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
  { EnumNames<T>::names[0] } -> std::convertible_to<const EnumName<T>&>;
};

// The reason a text is not a member of its enum; the message is the one the enum warnings show.
class EnumParseError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class VexoEnumUtil {
 public:
  template <NamedEnum T>
  static bool CanBeParsedToEnum(std::string_view value) {
    T ignored{};
    return TryParseEnum(value, ignored);
  }

  // The member, or T{} (value 0) after the engine warning "Enum Parsing failed: " + the reason.
  template <NamedEnum T>
  static T ParseEnum(std::string_view value) {
    try {
      return Parse<T>(value);
    } catch (const EnumParseError& e) {
      engine::Log::Warning(std::string("Enum Parsing failed: ") + e.what());
      return T{};
    }
  }

  // true with the member in `result`, or false with T{} in `result`.
  template <NamedEnum T>
  static bool TryParseEnum(std::string_view value, T& result) {
    try {
      result = Parse<T>(value);
      return true;
    } catch (const EnumParseError&) {
      result = T{};
      return false;
    }
  }

  // Throws EnumParseError when `value` is not a member, a number or a list of members of T.
  template <NamedEnum T>
  static T Parse(std::string_view value) {
    using U = std::underlying_type_t<T>;
    const std::string_view text = Trim(value);
    if (text.empty()) throw EnumParseError("Must specify valid information for parsing in the string.");
    if (IsNumberStart(text.front())) return static_cast<T>(ParseNumber<U>(value, text));
    U bits = 0;
    std::string_view rest = text;
    while (true) {
      const std::size_t comma = rest.find(',');
      const std::string_view part = Trim(rest.substr(0, comma));
      const auto& names = EnumNames<T>::names;
      const auto* found = std::find_if(std::begin(names), std::end(names),
                                       [&](const EnumName<T>& entry) { return EqualsIgnoreCase(entry.name, part); });
      if (part.empty() || found == std::end(names)) {
        throw EnumParseError("Requested value '" + std::string(value) + "' was not found.");
      }
      bits = static_cast<U>(bits | static_cast<U>(found->value));
      if (comma == std::string_view::npos) break;
      rest = rest.substr(comma + 1);
    }
    return static_cast<T>(bits);
  }

 private:
  static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
  static bool IsNumberStart(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+'; }

  static std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
  }

  static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
  }

  template <class U>
  static U ParseNumber(std::string_view original, std::string_view text) {
    if (text.front() == '+') text.remove_prefix(1);
    // Read wide, then check the underlying type's range.
    using Wide = std::conditional_t<std::is_signed_v<U>, std::int64_t, std::uint64_t>;
    Wide number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    bool fits = error != std::errc::result_out_of_range;
    if constexpr (std::is_signed_v<U>) {
      fits = fits && number >= static_cast<Wide>(std::numeric_limits<U>::min()) &&
             number <= static_cast<Wide>(std::numeric_limits<U>::max());
    } else {
      fits = fits && number <= static_cast<Wide>(std::numeric_limits<U>::max());
    }
    if (!fits && (error == std::errc::result_out_of_range || end == text.data() + text.size())) {
      throw EnumParseError("Value '" + std::string(original) + "' was either too large or too small for the enum.");
    }
    if (error != std::errc{} || end != text.data() + text.size()) {
      throw EnumParseError("Requested value '" + std::string(original) + "' was not found.");
    }
    return static_cast<U>(number);
  }
};

}  // namespace vexo
