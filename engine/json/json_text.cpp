#include "engine/json/json_text.hpp"

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/json/quoted_token.hpp"

namespace engine {

std::string WithoutJsonExceptionId(std::string_view message) {
  if (message.starts_with("[json.exception.")) {
    auto end = message.find("] ");
    if (end != std::string_view::npos) message.remove_prefix(end + 2);
  }
  return std::string(message);
}

namespace {

// Where the parser is: the keys and array positions of the values open around the one being read,
// kept from the parser's events, so that a fault in a value can name its field.
class FieldPath {
 public:
  int Depth() const { return static_cast<int>(_levels.size()); }
  void Enter(bool array) { _levels.push_back({array, 0, {}, {}, {}}); }
  void Leave() {
    if (!_levels.empty()) _levels.pop_back();
    ValueDone();
  }
  // A key that the object already has is refused: the reader would silently keep only the last value.
  void Key(const nlohmann::json& key) {
    if (_levels.empty() || !key.is_string()) return;
    Level& level = _levels.back();
    level.key = key.get<std::string>();
    if (level.keys.size() < kFewKeys) {
      for (const std::string& seen : level.keys)
        if (seen == level.key) Duplicate();
      level.keys.push_back(level.key);
      if (level.keys.size() == kFewKeys) level.manyKeys.insert(level.keys.begin(), level.keys.end());
    } else if (!level.manyKeys.insert(level.key).second) {
      Duplicate();
    }
  }
  void ValueDone() {
    if (!_levels.empty() && _levels.back().array) ++_levels.back().index;
  }
  // "packets[2].name"; empty at the top level.
  std::string Text() const {
    std::string out;
    for (const Level& l : _levels) {
      if (l.array) {
        out += "[" + std::to_string(l.index) + "]";
      } else if (!l.key.empty()) {
        if (!out.empty()) out += ".";
        out += EscapedText(l.key);
      }
    }
    return out;
  }

 private:
  static constexpr size_t kFewKeys = 16;  // up to this many keys an object's are compared in a list
  [[noreturn]] void Duplicate() const { throw JsonTextError("the key is given twice, in field '" + Text() + "'"); }
  struct Level {
    bool array;
    int index;
    std::string key;
    std::vector<std::string> keys;            // the object's keys so far, while few
    std::unordered_set<std::string> manyKeys;  // and once there are many
  };
  std::vector<Level> _levels;
};

// The library's DOM builder, fed through our own SAX handler: it keeps the field path, refuses nesting
// past the limit before a too-deep value exists and refuses a key given twice. (The library's callback
// parser would do the first two, but it scans the whole enclosing array after every object it ends, so a
// file of n objects took time in n squared.)
class CheckedDom {
 public:
  using json = nlohmann::json;
  CheckedDom(json& result, int maxDepth) : _dom(result, /*allow_exceptions=*/true), _maxDepth(maxDepth) {}

  bool null() { return Done(_dom.null()); }
  bool boolean(bool v) { return Done(_dom.boolean(v)); }
  bool number_integer(json::number_integer_t v) { return Done(_dom.number_integer(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return Done(_dom.number_unsigned(v)); }
  bool number_float(json::number_float_t v, const json::string_t& text) { return Done(_dom.number_float(v, text)); }
  bool string(json::string_t& v) { return Done(_dom.string(v)); }
  bool binary(json::binary_t& v) { return Done(_dom.binary(v)); }
  bool start_object(std::size_t n) {
    Open(false);
    return _dom.start_object(n);
  }
  bool key(json::string_t& k) {
    _path.Key(k);
    return _dom.key(k);
  }
  bool end_object() {
    _path.Leave();
    return _dom.end_object();
  }
  bool start_array(std::size_t n) {
    Open(true);
    return _dom.start_array(n);
  }
  bool end_array() {
    _path.Leave();
    return _dom.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
    return _dom.parse_error(position, token, e);  // throws e
  }

  const FieldPath& Path() const { return _path; }

 private:
  bool Done(bool ok) {
    _path.ValueDone();
    return ok;
  }
  void Open(bool array) {
    if (_path.Depth() >= _maxDepth) throw JsonTextError("nested deeper than " + std::to_string(_maxDepth) + " levels");
    _path.Enter(array);
  }

  nlohmann::detail::json_sax_dom_parser<json> _dom;
  int _maxDepth;
  FieldPath _path;
};

}  // namespace

nlohmann::json ParseJsonText(std::string_view text, const JsonTextOptions& options) {
  nlohmann::json result;
  CheckedDom sax(result, options.maxDepth);
  try {
    nlohmann::json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, /*strict=*/true,
                              options.ignoreComments);
  } catch (const JsonTextError&) {
    throw;
  } catch (const nlohmann::json::exception& e) {
    const std::string where = sax.Path().Text();
    throw JsonTextError(WithoutJsonExceptionId(e.what()) + (where.empty() ? "" : ", in field '" + where + "'"));
  }
  return result;
}

}  // namespace engine
