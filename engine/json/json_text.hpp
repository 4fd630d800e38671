#pragma once
// Parsing JSON text that comes from outside the program (data files, settings, saves, scripts). Every
// loader of such text parses through here, so that every way the text can be wrong ends as one error
// of ours with a readable message, never as a library exception or a crash:
// - not JSON at all: "parse error at line 3, column 7: ..."
// - a number too large for a double (1e999): "number overflow parsing '1e999', in field 'a.b[2]'"
// - objects and arrays nested deeper than kMaxJsonDepth: "nested deeper than 256 levels"; deeper
//   values would overflow the stack of every recursive walk over them (copies, comparisons, readers).
// Callers add their file and field: AssetFormatError, InputActionError, ...
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 256;  // object and array levels; real data files use fewer than 20

class JsonTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct JsonTextOptions {
  bool ignoreComments = false;  // accept // and /* */ comments
  int maxDepth = kMaxJsonDepth;
};

// Throws JsonTextError.
nlohmann::json ParseJsonText(std::string_view text, const JsonTextOptions& options = {});

// "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
std::string WithoutJsonExceptionId(std::string_view message);

}  // namespace engine
