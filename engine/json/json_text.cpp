#include "engine/json/json_text.hpp"

#include <string>

namespace engine {

std::string WithoutJsonExceptionId(std::string_view message) {
  if (message.starts_with("[json.exception.")) {
    auto end = message.find("] ");
    if (end != std::string_view::npos) message.remove_prefix(end + 2);
  }
  return std::string(message);
}

nlohmann::json ParseJsonText(std::string_view text, const JsonTextOptions& options) {
  // The depth is checked while parsing, before a too-deep value exists: the callback sees each object
  // or array start with the number of levels already open around it.
  const int maxDepth = options.maxDepth;
  nlohmann::json::parser_callback_t limit = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth >= maxDepth) {
      throw JsonTextError("nested deeper than " + std::to_string(maxDepth) + " levels");
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/true, options.ignoreComments);
  } catch (const JsonTextError&) {
    throw;
  } catch (const nlohmann::json::exception& e) {
    throw JsonTextError(WithoutJsonExceptionId(e.what()));
  }
}

}  // namespace engine
