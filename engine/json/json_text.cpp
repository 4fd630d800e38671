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

}  // namespace

nlohmann::json ParseJsonText(std::string_view text, const JsonTextOptions& options) {
  // The depth is checked while parsing, before a too-deep value exists: the callback sees each object
  // or array start with the number of levels already open around it.
  const int maxDepth = options.maxDepth;
  FieldPath path;
  nlohmann::json::parser_callback_t track = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        if (depth >= maxDepth) throw JsonTextError("nested deeper than " + std::to_string(maxDepth) + " levels");
        path.Enter(event == Event::array_start);
        break;
      case Event::object_end:
      case Event::array_end: path.Leave(); break;
      case Event::key: path.Key(parsed); break;
      case Event::value: path.ValueDone(); break;
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), track, /*allow_exceptions=*/true, options.ignoreComments);
  } catch (const JsonTextError&) {
    throw;
  } catch (const nlohmann::json::exception& e) {
    const std::string where = path.Text();
    throw JsonTextError(WithoutJsonExceptionId(e.what()) + (where.empty() ? "" : ", in field '" + where + "'"));
  }
}

}  // namespace engine
