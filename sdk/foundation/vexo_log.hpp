#pragma once
// The SDK's log facade. Only errors and exceptions reach the engine's log; info and warning calls
// exist for the systems that call them and write nothing (they compile to nothing).
//
// An error line is exactly "<color=" + colour + ">[" + system + "] " + message + "</color>".
#include <exception>
#include <string>
#include <string_view>

namespace vexo {

// Text argument of the facade: a null C string reads as empty text, so the facade never fails.
class LogText {
 public:
  LogText(const char* s) : _text(s != nullptr ? std::string_view(s) : std::string_view()) {}  // NOLINT
  LogText(std::string_view s) : _text(s) {}                                                    // NOLINT
  LogText(const std::string& s) : _text(s) {}                                                  // NOLINT
  LogText(std::nullptr_t) {}                                                                   // NOLINT
  std::string_view View() const { return _text; }

 private:
  std::string_view _text;
};

class VexoLog {
 public:
  static constexpr std::string_view defaultColor = "gray";        // info lines (not written)
  static constexpr std::string_view defaultErrorColor = "red";    // the two-argument LogError
  static constexpr std::string_view defaultWarningColor = "orange";  // warning lines (not written)

  static void Log(LogText /*system*/, LogText /*message*/) {}
  static void Log(LogText /*color*/, LogText /*system*/, LogText /*message*/) {}
  static void LogWarning(LogText /*system*/, LogText /*message*/) {}
  static void LogWarning(LogText /*color*/, LogText /*system*/, LogText /*message*/) {}

  static void LogError(LogText system, LogText message);
  static void LogError(LogText color, LogText system, LogText message);
  // The exception object itself goes to the engine's exception channel; nothing is added.
  static void LogException(const std::exception& e);
  static void LogException(std::exception_ptr e);

  // The error line, as written (for callers that build the same text).
  static std::string ErrorLine(std::string_view color, std::string_view system, std::string_view message);
};

}  // namespace vexo
