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
  for (auto& sink : s.sinks) sink->Write(entry);
}

void Log::Info(std::string_view message) { Write({LogType::Info, std::string(message), {}}); }
void Log::Warning(std::string_view message) { Write({LogType::Warning, std::string(message), {}}); }
void Log::Error(std::string_view message) { Write({LogType::Error, std::string(message), {}}); }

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
