/*
 * Holds one process-wide map of sections by source name, which a run reset empties.
 */
#include "platform/recording/run_overrides.hpp"

#include "engine/core/run_state.hpp"

namespace platform {
namespace {
// The transparent comparison lets Find search by string_view without building a string.
std::map<std::string, RunOverrides::Section, std::less<>>& Sections() {
  static std::map<std::string, RunOverrides::Section, std::less<>> sections;
  return sections;
}
}  // namespace

void RunOverrides::Set(const std::string& source, Section section) { Sections()[source] = std::move(section); }

// The pointer holds until Clear; a later Set for the same source changes the section it points to.
const RunOverrides::Section* RunOverrides::Find(std::string_view source) {
  auto it = Sections().find(source);
  return it == Sections().end() ? nullptr : &it->second;
}

void RunOverrides::Clear() { Sections().clear(); }

namespace {
// The overrides a run was started with go with it.
const bool kForgottenWithTheRun = engine::OnResetRunState([] { RunOverrides::Clear(); });
}  // namespace

}  // namespace platform
