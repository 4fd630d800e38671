#include "engine/log/log.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>

#include "engine/log/sinks.hpp"

namespace engine {
namespace {

struct LogState {
  std::recursive_mutex mutex;  // a sink may log (re-entrant)
  std::vector<std::shared_ptr<ILogSink>> sinks{std::make_shared<ConsoleSink>()};
  LogEntry kept;    // the entry a message goes out in, its room kept from line to line
  int writing = 0;  // entries being written: a line a sink logs meanwhile gets an entry of its own
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging works during static teardown
  return *state;
}

}  // namespace

std::string DemangleTypeName(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && out != nullptr) ? std::string(out) : std::string(mangled);
  std::free(out);
  return name;
}

void Log::Write(const LogEntry& entry) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  ++s.writing;
  struct Written {
    int& writing;
    ~Written() { --writing; }
  } written{s.writing};
  for (auto& sink : s.sinks) sink->Write(entry);
}

namespace {

// A line of one of the message channels, written through the entry the log keeps, so that a line no
// longer than one before it allocates nothing on its way to the sinks.
void WriteMessage(LogType type, std::string_view message) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.writing > 0) {
    Log::Write({type, std::string(message), {}});
    return;
  }
  s.kept.type = type;
  s.kept.message.assign(message);
  s.kept.exceptionType.clear();
  Log::Write(s.kept);
}

}  // namespace

void Log::Info(std::string_view message) { WriteMessage(LogType::Info, message); }
void Log::Warning(std::string_view message) { WriteMessage(LogType::Warning, message); }
void Log::Error(std::string_view message) { WriteMessage(LogType::Error, message); }

void Log::Exception(const std::exception& e) {
  std::string type = DemangleTypeName(typeid(e).name());
  Write({LogType::Exception, type + ": " + e.what(), type});
}

void Log::Exception(std::exception_ptr e) {
  if (!e) return;
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Exception(ex);
  } catch (...) {
    Write({LogType::Exception, "unknown exception", "unknown"});
  }
}

void Log::AddSink(std::shared_ptr<ILogSink> sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase(s.sinks, sink);
}

void Log::SetSinks(std::vector<std::shared_ptr<ILogSink>> sinks) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks = std::move(sinks);
}

void Log::ResetSinks() { SetSinks({std::make_shared<ConsoleSink>()}); }

}  // namespace engine
