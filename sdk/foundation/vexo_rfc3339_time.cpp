#include "sdk/foundation/vexo_rfc3339_time.hpp"

#include <cstdint>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>

namespace vexo {
namespace {

enum class ZoneRule { Optional, LiteralZ, None };

struct Pattern {
  char dateTimeSeparator;  // 'T' or ' '
  int fractionDigits;      // 0 = no fraction part
  ZoneRule zone;
};

// In the order they are tried.
constexpr Pattern kPatterns[] = {
    {'T', 7, ZoneRule::Optional}, {'T', 6, ZoneRule::Optional}, {'T', 5, ZoneRule::Optional},
    {'T', 4, ZoneRule::Optional}, {'T', 3, ZoneRule::Optional}, {'T', 2, ZoneRule::Optional},
    {'T', 1, ZoneRule::Optional}, {'T', 0, ZoneRule::Optional}, {' ', 0, ZoneRule::LiteralZ},
    {'T', 0, ZoneRule::None},
};

class Reader {
 public:
  explicit Reader(std::string_view text) : _text(text) {}

  bool Digits(int count, int& value) {
    if (_text.size() - _pos < static_cast<std::size_t>(count)) return false;
    int result = 0;
    for (int i = 0; i < count; ++i) {
      const char c = _text[_pos + static_cast<std::size_t>(i)];
      if (c < '0' || c > '9') return false;
      result = result * 10 + (c - '0');
    }
    _pos += static_cast<std::size_t>(count);
    value = result;
    return true;
  }
  bool Char(char c) {
    if (_pos >= _text.size() || _text[_pos] != c) return false;
    ++_pos;
    return true;
  }
  std::optional<char> Peek() const {
    if (_pos >= _text.size()) return std::nullopt;
    return _text[_pos];
  }
  bool AtEnd() const { return _pos == _text.size(); }

 private:
  std::string_view _text;
  std::size_t _pos = 0;
};

// The UTC ticks of `text` read by `pattern`, or nothing when it does not match exactly.
std::optional<std::int64_t> Match(std::string_view text, const Pattern& pattern) {
  Reader r(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!(r.Digits(4, year) && r.Char('-') && r.Digits(2, month) && r.Char('-') && r.Digits(2, day) &&
        r.Char(pattern.dateTimeSeparator) && r.Digits(2, hour) && r.Char(':') && r.Digits(2, minute) &&
        r.Char(':') && r.Digits(2, second))) {
    return std::nullopt;
  }
  std::int64_t fraction = 0;
  if (pattern.fractionDigits > 0) {
    int digits = 0;
    if (!(r.Char('.') && r.Digits(pattern.fractionDigits, digits))) return std::nullopt;
    fraction = digits;
    for (int i = pattern.fractionDigits; i < 7; ++i) fraction *= 10;
  }
  std::int64_t offsetTicks = 0;
  switch (pattern.zone) {
    case ZoneRule::LiteralZ:
      if (!r.Char('Z')) return std::nullopt;
      break;
    case ZoneRule::Optional:
      if (r.Char('Z')) break;
      if (const auto sign = r.Peek(); sign == '+' || sign == '-') {
        r.Char(*sign);
        int offsetHours = 0, offsetMinutes = 0;
        if (!(r.Digits(2, offsetHours) && r.Char(':') && r.Digits(2, offsetMinutes))) return std::nullopt;
        if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
        offsetTicks = (static_cast<std::int64_t>(offsetHours) * 60 + offsetMinutes) * 60 * DateTime::TicksPerSecond;
        if (sign == '-') offsetTicks = -offsetTicks;
      }
      break;
    case ZoneRule::None:
      break;
  }
  if (!r.AtEnd()) return std::nullopt;
  if (!DateTime::IsValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  const std::int64_t wall = DateTime::FromParts(year, month, day, hour, minute, second, fraction).Ticks();
  const std::int64_t utc = wall - offsetTicks;
  if (utc < DateTime::MinTicks || utc > DateTime::MaxTicks) return std::nullopt;
  return utc;
}

}  // namespace

std::string VexoRfc3339Time::ToRfc3339(const DateTime& date) {
  if (date.Ticks() == 0) return std::string(MinDateText);
  std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", date.Year(), date.Month(), date.Day(),
                                 date.Hour(), date.Minute(), date.Second());
  switch (date.Kind()) {
    case DateTimeKind::Utc:
      text += 'Z';
      break;
    case DateTimeKind::Local: {
      const std::int64_t offsetMinutes = date.LocalUtcOffsetTicks() / (60 * DateTime::TicksPerSecond);
      const std::int64_t magnitude = std::llabs(offsetMinutes);
      text += fmt::format("{}{:02}:{:02}", offsetMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
      break;
    }
    case DateTimeKind::Unspecified:
      break;
  }
  return text;
}

bool VexoRfc3339Time::TryParseRfc3339(std::string_view text, DateTime& result) {
  result = DateTime::Now();
  if (text.empty()) return false;
  for (const Pattern& pattern : kPatterns) {
    if (const auto utc = Match(text, pattern)) {
      result = DateTime(*utc, DateTimeKind::Utc).ToLocalTime();
      return true;
    }
  }
  return false;
}

}  // namespace vexo
