#pragma once
// The engine's log: four channels (info, warning, error, exception) written to a set of sinks.
// Safe to call from any thread; sinks are called under one lock, one entry at a time.
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Info, Warning, Error, Exception };

struct LogEntry {
  LogType type = LogType::Info;
  std::string message;        // for exceptions: "Type: what()"
  std::string exceptionType;  // demangled type name, exceptions only
};

class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  // The exception channel: the object's type and message, as the console prints them.
  static void Exception(const std::exception& e);
  static void Exception(std::exception_ptr e);

  static void AddSink(std::shared_ptr<ILogSink> sink);
  static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
  // Replaces every sink; an empty list silences the log.
  static void SetSinks(std::vector<std::shared_ptr<ILogSink>> sinks);
  // Restores the default: one console sink on standard error.
  static void ResetSinks();

  static void Write(const LogEntry& entry);
};

// Human-readable name of a type (demangled), used by the exception channel and object names.
std::string DemangleTypeName(const char* mangled);

template <class T>
std::string TypeNameOf() {
  return DemangleTypeName(typeid(T).name());
}

}  // namespace engine
