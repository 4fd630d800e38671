/*
 * Hooks the application's link opening so that each report becomes a recorded call.
 */
#include "platform/recording/link_recording.hpp"

#include <string>

#include "engine/app/application.hpp"
#include "platform/recording/service_recorder.hpp"

namespace platform {

void RecordLinkOpening() {
  engine::Application::SetOpenURLListener([](const std::string& url, bool opened) {
    // Static, so entries gather in one recorder across calls.
    static ServiceRecorder recording{"openurl"};
    recording.Call("OpenURL", {{"url", url}}, opened ? "opened" : "refused");
  });
}

}  // namespace platform
