#pragma once
// Facts about the running application (platform, build flavour, version, folders), URL opening and
// the quit request. Every fact is a setting so that each platform branch can be tested on Linux.
// Main thread only.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxEditor, OSXEditor, WindowsEditor, LinuxPlayer };

struct ApplicationSettings {
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  bool isDebugBuild = true;
  std::string version = "0.1.0";
  std::string identifier = "com.vexo.farm";
  std::filesystem::path persistentDataPath;  // empty = $XDG_DATA_HOME/vexo-farm (or ~/.local/share/vexo-farm)
  std::filesystem::path dataPath;  // the build's data folder (editor: <project>/Assets); empty = default
};

class Application {
 public:
  static void Configure(ApplicationSettings settings);  // replaces all facts (tests, command line)
  static const ApplicationSettings& Settings();
  static RuntimePlatform Platform();
  static bool IsEditor();          // LinuxEditor, OSXEditor, WindowsEditor
  static bool IsMobilePlatform();  // Android, IPhonePlayer
  static bool IsDebugBuild();
  // How this binary was compiled: true for the Debug build (assertions on, no NDEBUG). The command line
  // starts the build kind from it; settings made in code keep their own.
  static bool BuiltAsDebug();
  static const std::string& Version();
  static const std::string& Identifier();
  // Created (with its parents) on first use; a folder that cannot be made is logged as an error
  // and tried again on the next call.
  static std::filesystem::path PersistentDataPath();
  // Where saves go when the settings leave the folder empty: $XDG_DATA_HOME/vexo-farm, else
  // ~/.local/share/vexo-farm, else ./vexo-farm-data.
  static std::filesystem::path DefaultPersistentDataPath();
  static std::filesystem::path DataPath();  // default: the repository's assets/ folder

  // Opens http, https, mailto, market and itms-apps links (scheme case-insensitive); any other
  // link is refused with a warning and false. Nothing leaves the process: the recording backend
  // keeps every opened link, in order.
  static bool OpenURL(std::string_view url);
  static const std::vector<std::string>& OpenedURLs();
  static void ClearOpenedURLs();
  // Called with every link asked for and whether it was opened or refused (for the --events log);
  // empty function = none.
  static void SetOpenURLListener(std::function<void(const std::string& url, bool opened)> listener);

  // Asks the frame loop to stop at the end of the current frame; the loop reads QuitRequested().
  static void Quit();
  static bool QuitRequested();
  static void ResetQuit();
};

const char* RuntimePlatformName(RuntimePlatform platform);  // "Android", "IPhonePlayer", ...

}  // namespace engine
