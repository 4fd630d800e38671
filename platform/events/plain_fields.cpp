/*
 * Turns a list of PlainFields into JSON, either as text appended straight to a buffer or as a
 * tree. AppendPlainObject checks and sorts the fields of one object before it writes them, and
 * calls itself for a nested object. When it declines, the caller can hand the same fields to
 * PlainFieldsToJson, which has no such limits.
 */
#include "platform/events/plain_fields.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

bool IsPlain(std::string_view text) {
  // A byte from 0x80 up is negative where char is signed and fails the first test; where char is
  // unsigned it fails the second.
  for (const char c : text)
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
  return true;
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  out += text;
  out += '"';
}

}  // namespace

bool AppendPlainObject(std::string& out, std::span<const PlainField> fields) {
  if (fields.size() > kMaxPlainFields) return false;
  const std::size_t start = out.size();  // what `out` goes back to when a member declines
  // The JSON library keeps an object's keys in order and writes them so.
  std::array<const PlainField*, kMaxPlainFields> sorted{};
  std::size_t n = 0;
  for (const PlainField& f : fields) {
    if (!IsPlain(f.key) || (f.kind == PlainField::Kind::Text && !IsPlain(f.text))) return false;
    std::size_t at = n;
    // Insertion sort by key: frame, time, source, event ends as event, frame, source, time. A
    // repeated key stops right after its twin, so one look at the left neighbour finds it.
    for (; at > 0 && f.key < sorted[at - 1]->key; --at) sorted[at] = sorted[at - 1];
    if (at > 0 && sorted[at - 1]->key == f.key) return false;
    sorted[at] = &f;
    ++n;
  }
  out += '{';
  for (std::size_t i = 0; i < n; ++i) {
    const PlainField& f = *sorted[i];
    if (i > 0) out += ',';
    AppendQuoted(out, f.key);
    out += ':';
    switch (f.kind) {
      case PlainField::Kind::Text: AppendQuoted(out, f.text); break;
      case PlainField::Kind::Boolean: out += f.boolean ? "true" : "false"; break;
      case PlainField::Kind::Null: out += "null"; break;
      case PlainField::Kind::Object:
        if (!AppendPlainObject(out, f.members)) {
          // The nested call restored only its own part; this also drops the brace and members
          // already written here.
          out.resize(start);
          return false;
        }
        break;
      case PlainField::Kind::Integer: {
        // The longest value, -9223372036854775808, takes 20 characters.
        std::array<char, 24> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), f.integer).ptr;
        out.append(digits.data(), end);
        break;
      }
      case PlainField::Kind::Real: {
        if (!std::isfinite(f.real)) {
          out += "null";
          break;
        }
        // The library's own shortest round-trip form ("13.0", "1e-05"), so the text is its text.
        std::array<char, 64> digits{};
        char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), f.real);
        out.append(digits.data(), end);
        break;
      }
    }
  }
  out += '}';
  return true;
}

nlohmann::json PlainFieldsToJson(std::span<const PlainField> fields) {
  nlohmann::json j = nlohmann::json::object();
  for (const PlainField& f : fields) {
    // A key given twice keeps its last value.
    auto& slot = j[std::string(f.key)];
    switch (f.kind) {
      case PlainField::Kind::Text: slot = std::string(f.text); break;
      case PlainField::Kind::Integer: slot = f.integer; break;
      case PlainField::Kind::Real: slot = f.real; break;
      case PlainField::Kind::Boolean: slot = f.boolean; break;
      case PlainField::Kind::Null: slot = nullptr; break;
      case PlainField::Kind::Object: slot = PlainFieldsToJson(f.members); break;
    }
  }
  return j;
}

}  // namespace platform
