/*
 * Keeps the install and last login times as UTC texts in the save file and uses them to log an
 * event for a player who comes back on a later day. LoadLocal has to run before the getters and
 * TryLogRetention, because a getter that finds its text empty stamps it with the present time and
 * saves both texts over the stored ones. Times are written in one ISO layout but read in slash and
 * dot layouts too. TryLogRetention ends by storing the present time as the last login, unless the
 * clock has gone backwards.
 */
#include "sdk/analytics/vexo_retention_detector.hpp"

#include <fmt/format.h>

#include <cctype>
#include <optional>

#include "engine/core/run_state.hpp"
#include "engine/log/log.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/analytics/vexo_analytics.hpp"

namespace vexo {

namespace {
// The texts are loaded in each run's first-priority stage; the mask starts at 2 in every process.
const bool kRetentionForgottenWithTheRun = engine::OnResetRunState([] {
  VexoRetentionDetector::retentionDayFlags = static_cast<VexoRetentionDetector::DayFlags>(2);
  VexoRetentionDetector::last_login_time.clear();
  VexoRetentionDetector::install_time.clear();
});
}  // namespace

namespace {

// A small cursor over the text being read.
class Reader {
 public:
  explicit Reader(std::string_view text) : _text(text) {}
  bool AtEnd() const { return _pos == _text.size(); }
  // Between `minDigits` and `maxDigits` digits.
  std::optional<int> Number(size_t minDigits, size_t maxDigits) {
    // A failed read does not put the cursor back, so callers give up on the whole text. They ask
    // for at most 7 digits, which keeps the value within an int.
    size_t start = _pos;
    int value = 0;
    // The cast is needed because std::isdigit is undefined for a negative char.
    while (_pos < _text.size() && _pos - start < maxDigits && std::isdigit(static_cast<unsigned char>(_text[_pos])))
      value = value * 10 + (_text[_pos++] - '0');
    if (_pos - start < minDigits) return std::nullopt;
    return value;
  }
  bool Char(char c) {
    if (_pos < _text.size() && _text[_pos] == c) {
      ++_pos;
      return true;
    }
    return false;
  }
  bool Word(std::string_view w) {
    if (_text.substr(_pos, w.size()) != w) return false;
    _pos += w.size();
    return true;
  }
  size_t Position() const { return _pos; }

 private:
  std::string_view _text;
  size_t _pos = 0;
};

struct Parts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::int64_t fraction = 0;
};

// "H:mm:ss" after the date, for both legacy forms; a 12-hour clock when `allowMeridiem` and a
// designator follows.
bool ReadTimeOfDay(Reader& r, Parts& p, bool allowMeridiem) {
  auto h = r.Number(1, 2);
  if (!h || !r.Char(':')) return false;
  auto m = r.Number(2, 2);
  if (!m || !r.Char(':')) return false;
  auto s = r.Number(2, 2);
  if (!s) return false;
  p.hour = *h;
  p.minute = *m;
  p.second = *s;
  // Once the blank is taken a designator must follow, so a trailing blank fails.
  if (allowMeridiem && r.Char(' ')) {
    bool pm = false;
    if (r.Word("PM")) pm = true;
    else if (!r.Word("AM")) return false;
    if (p.hour < 1 || p.hour > 12) return false;
    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. The range check before it turns away 0
    // AM and 13 PM.
    p.hour = p.hour % 12 + (pm ? 12 : 0);
  }
  return r.AtEnd();
}

// yyyy-MM-ddTHH:mm:ss[.f{1,7}][Z] (a blank for the T is read too).
bool ReadIso(std::string_view text, Parts& p) {
  Reader r(text);
  auto y = r.Number(4, 4);
  if (!y || !r.Char('-')) return false;
  auto mo = r.Number(2, 2);
  if (!mo || !r.Char('-')) return false;
  auto d = r.Number(2, 2);
  if (!d || !(r.Char('T') || r.Char(' '))) return false;
  auto h = r.Number(2, 2);
  if (!h || !r.Char(':')) return false;
  auto mi = r.Number(2, 2);
  if (!mi || !r.Char(':')) return false;
  auto s = r.Number(2, 2);
  if (!s) return false;
  p = {*y, *mo, *d, *h, *mi, *s, 0};
  if (r.Char('.')) {
    size_t start = r.Position();
    auto f = r.Number(1, 7);
    if (!f) return false;
    std::int64_t fraction = *f;
    // Scales the fraction to seven digits: ".5" reads as 5 with one digit and becomes 5000000.
    for (size_t digits = r.Position() - start; digits < 7; ++digits) fraction *= 10;
    p.fraction = fraction;
  }
  // The result is ignored because the Z is optional; the time counts as UTC either way.
  r.Char('Z');
  return r.AtEnd();
}

// M/d/yyyy H:mm:ss or M/d/yyyy h:mm:ss AM|PM (the invariant and the US general forms).
bool ReadSlash(std::string_view text, Parts& p) {
  Reader r(text);
  auto mo = r.Number(1, 2);
  if (!mo || !r.Char('/')) return false;
  auto d = r.Number(1, 2);
  if (!d || !r.Char('/')) return false;
  auto y = r.Number(4, 4);
  if (!y || !r.Char(' ')) return false;
  p.year = *y;
  p.month = *mo;
  p.day = *d;
  return ReadTimeOfDay(r, p, true);
}

// d.M.yyyy H:mm:ss (the general form of cultures that write the day first with dots).
bool ReadDot(std::string_view text, Parts& p) {
  Reader r(text);
  auto d = r.Number(1, 2);
  if (!d || !r.Char('.')) return false;
  auto mo = r.Number(1, 2);
  if (!mo || !r.Char('.')) return false;
  auto y = r.Number(4, 4);
  if (!y || !r.Char(' ')) return false;
  p.year = *y;
  p.month = *mo;
  p.day = *d;
  return ReadTimeOfDay(r, p, false);
}

// The readers check only digit counts, so ranges are checked here: month 13, hour 24 and second 60
// all fail.
bool ValidTime(const Parts& p) {
  return p.hour >= 0 && p.hour <= 23 && p.minute >= 0 && p.minute <= 59 && p.second >= 0 && p.second <= 59 &&
         DateTime::IsValidDate(p.year, p.month, p.day);
}

// Counts midnights, not 24-hour spans: 23:00 and 01:00 the next day are two hours apart but have
// different day numbers.
std::int64_t DayNumber(const DateTime& t) { return t.Ticks() / DateTime::TicksPerDay; }

}  // namespace

// The Z is written without any conversion, so the argument must already be UTC. Fractions of a
// second are dropped, and ReadIso reads the result back.
std::string VexoRetentionDetector::FormatDateTime(const DateTime& utc) {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.Year(), utc.Month(), utc.Day(), utc.Hour(),
                     utc.Minute(), utc.Second());
}

DateTime VexoRetentionDetector::ParseDateTime(std::string_view text) {
  Parts p;
  // The layouts part at their first separator, so a text that fits one cannot fit another.
  // "31/12/2024 10:00:00" is read as month 31, fails ValidTime and throws.
  if ((ReadIso(text, p) || ReadSlash(text, p) || ReadDot(text, p)) && ValidTime(p))
    return DateTime::FromParts(p.year, p.month, p.day, p.hour, p.minute, p.second, p.fraction, DateTimeKind::Utc);
  throw RetentionFormatError(fmt::format("String '{}' was not recognized as a valid DateTime.", text));
}

void VexoRetentionDetector::LoadLocal() {
  install_time = platform::SaveFile::Load(InstallTimeKey, "");
  last_login_time = platform::SaveFile::Load(LastLoginTimeKey, "");
}

void VexoRetentionDetector::SaveLocal() {
  platform::SaveFile::Save(InstallTimeKey, std::string_view(install_time));
  platform::SaveFile::Save(LastLoginTimeKey, std::string_view(last_login_time));
}

std::string VexoRetentionDetector::GetInstallTime() {
  if (install_time.empty()) ClearInstallTime();
  return install_time;
}

std::string VexoRetentionDetector::GetLastLoginTime() {
  if (last_login_time.empty()) ClearLastLoginTime();
  return last_login_time;
}

void VexoRetentionDetector::ClearInstallTime() {
  // SaveLocal writes the last login text as well, so that one must already hold its stored value.
  install_time = FormatDateTime(DateTime::UtcNow());
  SaveLocal();
}

void VexoRetentionDetector::ClearLastLoginTime() {
  last_login_time = FormatDateTime(DateTime::UtcNow());
  SaveLocal();
}

void VexoRetentionDetector::InitializeCulture() {}

void VexoRetentionDetector::TryLogRetention() {
  InitializeCulture();
  // One reading of the clock serves the comparisons, the day count and the saved login time.
  const DateTime now = DateTime::UtcNow();
  const DateTime lastLogin = ParseDateTime(GetLastLoginTime());
  const DateTime installed = ParseDateTime(GetInstallTime());
  // Whole 24-hour spans since the install: 47 hours give 1.
  const auto days = static_cast<int32_t>((now.Ticks() - installed.Ticks()) / DateTime::TicksPerDay);

  // A stored time in the future means the clock was set back; returning here leaves both texts as
  // they are and logs no event.
  if (now.Ticks() < lastLogin.Ticks() || now.Ticks() < installed.Ticks()) {
    engine::Log::Warning(warn_time_travel);
    return;
  }

  if (DayNumber(now) > DayNumber(lastLogin) && (days & ~static_cast<int32_t>(retentionDayFlags)) == 0) {
    VexoGameEvent retained;
    retained.VexoAnalyticsEventType = VexoAnalyticsEventType::Custom;
    retained.EventParams = std::make_shared<VexoEventParams>();
    // The day count is part of the key and the value is null: 2 days give "d2_retained".
    retained.EventParams->Add(fmt::format("d{}_retained", days), nullptr);
    VexoAnalytics::LogEvent(retained);
  }

  // Saved after the event is sent, so the day comparison above still sees the previous login.
  last_login_time = FormatDateTime(now);
  SaveLocal();
}

}  // namespace vexo
