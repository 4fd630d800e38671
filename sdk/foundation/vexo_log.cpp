#include "sdk/foundation/vexo_log.hpp"

#include "engine/log/log.hpp"

namespace vexo {

std::string VexoLog::ErrorLine(std::string_view color, std::string_view system, std::string_view message) {
  std::string line;
  line.reserve(color.size() + system.size() + message.size() + 20);
  line += "<color=";
  line += color;
  line += ">[";
  line += system;
  line += "] ";
  line += message;
  line += "</color>";
  return line;
}

void VexoLog::LogError(LogText system, LogText message) {
  engine::Log::Error(ErrorLine(defaultErrorColor, system.View(), message.View()));
}

void VexoLog::LogError(LogText color, LogText system, LogText message) {
  engine::Log::Error(ErrorLine(color.View(), system.View(), message.View()));
}

void VexoLog::LogException(const std::exception& e) { engine::Log::Exception(e); }
void VexoLog::LogException(std::exception_ptr e) { engine::Log::Exception(std::move(e)); }

}  // namespace vexo
