#pragma once
// The stand-in for opening links with the system's handler: engine::Application::OpenURL keeps the
// link and opens nothing; this records every link asked for, opened or refused, under "openurl".
namespace platform {

// From now on, for the rest of the process (the app calls it once at start).
void RecordLinkOpening();

}  // namespace platform
