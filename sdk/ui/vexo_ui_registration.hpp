#pragma once
// Start-up wiring of the UI framework: in the registration stage it asks the loader to create the UI
// manager (first-priority list) and to build its windows in LoadedCore.
namespace vexo {

void RegisterUiManager();

}  // namespace vexo
