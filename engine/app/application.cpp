/*
 * Answers questions about the running program from one process-wide record, which Configure fills
 * and the other calls read or update. Folder lookups derive a path from the settings or
 * environment, and the persistent one is also created on disk. Link requests are vetted, then
 * recorded and passed to a listener instead of being launched. Quitting is a flag that stays set
 * until it is reset. There is no locking, so calls must stay on one thread.
 */
#include "engine/app/application.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "engine/log/log.hpp"

namespace engine {
namespace {

struct ApplicationState {
  ApplicationSettings settings;
  std::filesystem::path createdPersistentPath;  // the folder already made, so it is made once
  std::filesystem::path failedPersistentPath;   // the folder that could not be made, reported once
  std::vector<std::string> openedUrls;
  std::function<void(const std::string&, bool)> urlListener;
  bool quitRequested = false;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
// References handed out by the getters point into this object, and Configure changes what they
// show.
ApplicationState& State() {
  static ApplicationState state;
  return state;
}

std::filesystem::path DefaultDataFolder() {
  // XDG: a relative XDG_DATA_HOME is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
    return std::filesystem::path(xdg) / "vexo-farm";
  // An unset or empty HOME falls through to the working directory, so that last folder depends on
  // where the program was started. With HOME=/home/a the result is /home/a/.local/share/vexo-farm.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
    return std::filesystem::path(home) / ".local" / "share" / "vexo-farm";
  return std::filesystem::current_path() / "vexo-farm-data";
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is required: std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 0x7f.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Control characters are shown escaped so that a refused link cannot forge log lines.
std::string Printable(std::string_view url) {
  std::string out;
  for (char c : url) {
    // Unsigned comparison keeps bytes of 0x80 and up, such as UTF-8 text, out of the control
    // range; a newline becomes the four characters \x0a.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f)
      out += fmt::format("\\x{:02x}", u);
    else
      out += c;
  }
  return out;
}

// Why a link is refused, or empty when it may be opened.
std::string RefusalReason(std::string_view url) {
  static constexpr std::array<std::string_view, 5> kAllowed = {"http", "https", "mailto", "market",
                                                               "itms-apps"};
  if (url.empty()) return "it is empty";
  // Runs before the scheme is read, because a refused scheme is quoted unescaped in the returned
  // reason and so in the log.
  if (std::any_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
      }))
    return "it contains control characters";
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "it has no scheme";
  std::string scheme = Lower(url.substr(0, colon));
  if (std::find(kAllowed.begin(), kAllowed.end(), scheme) == kAllowed.end())
    return fmt::format("the scheme '{}' is not allowed", scheme);
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') return "it names no host";
  } else if (rest.empty()) {
    return "it has nothing after the scheme";
  }
  return {};
}

}  // namespace

void Application::Configure(ApplicationSettings settings) {
  auto& s = State();
  s.settings = std::move(settings);
  // Forgetting both folders makes the next PersistentDataPath call create the folder and report a
  // failure afresh. Opened links, the listener and the quit flag survive a Configure.
  s.createdPersistentPath.clear();
  s.failedPersistentPath.clear();
}

const ApplicationSettings& Application::Settings() { return State().settings; }
RuntimePlatform Application::Platform() { return State().settings.platform; }

bool Application::IsEditor() {
  switch (Platform()) {
    case RuntimePlatform::LinuxEditor:
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::WindowsEditor:
      return true;
    default:
      return false;
  }
}

bool Application::IsMobilePlatform() {
  auto p = Platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

bool Application::IsDebugBuild() { return State().settings.isDebugBuild; }

bool Application::BuiltAsDebug() {
#ifdef NDEBUG
  // Decided when this source file is compiled, independently of settings.isDebugBuild.
  return false;
#else
  return true;
#endif
}
const std::string& Application::Version() { return State().settings.version; }
const std::string& Application::Identifier() { return State().settings.identifier; }

std::filesystem::path Application::PersistentDataPath() {
  auto& s = State();
  std::filesystem::path path =
      s.settings.persistentDataPath.empty() ? DefaultDataFolder() : s.settings.persistentDataPath;
  // Once a folder is made, repeated calls for the same path skip the disk.
  if (path != s.createdPersistentPath) {
    std::error_code ec;
    // The error_code overloads keep a disk failure from throwing; the path is returned either way,
    // so callers may get a folder that does not exist.
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path, ec)) {
      // Every save, preference and lock asks for the folder; it is tried again each time (it may
      // come), but a run is told of it once.
      if (path != s.failedPersistentPath)
        Log::Error(fmt::format("Could not create the persistent data folder {}: {}", path.string(),
                               ec ? ec.message() : "not a folder"));
      s.failedPersistentPath = path;
    } else {
      s.createdPersistentPath = path;
      // Lets a failure be reported again after a success in between: if A fails, B is made and A
      // fails again, A is logged twice.
      s.failedPersistentPath.clear();
    }
  }
  return path;
}

std::filesystem::path Application::DefaultPersistentDataPath() { return DefaultDataFolder(); }

std::filesystem::path Application::DataPath() {
  const auto& path = State().settings.dataPath;
  // Unlike the persistent folder, this one is neither created nor checked here.
  return path.empty() ? std::filesystem::path(VEXO_DEFAULT_DATA_PATH) : path;
}

bool Application::OpenURL(std::string_view url) {
  if (std::string reason = RefusalReason(url); !reason.empty()) {
    Log::Warning(fmt::format("Application.OpenURL refused \"{}\": {}", Printable(url), reason));
    // A refused link reaches the listener in escaped form and is not added to the opened list.
    if (auto& listener = State().urlListener) listener(Printable(url), false);
    return false;
  }
  auto& s = State();
  // Stores an owned copy, since the view may not outlive the call, and gives the listener the
  // std::string it expects.
  s.openedUrls.emplace_back(url);
  if (s.urlListener) s.urlListener(s.openedUrls.back(), true);
  return true;
}

const std::vector<std::string>& Application::OpenedURLs() { return State().openedUrls; }
void Application::ClearOpenedURLs() { State().openedUrls.clear(); }

void Application::SetOpenURLListener(std::function<void(const std::string&, bool)> listener) {
  State().urlListener = std::move(listener);
}

void Application::Quit() { State().quitRequested = true; }
bool Application::QuitRequested() { return State().quitRequested; }
void Application::ResetQuit() { State().quitRequested = false; }

const char* RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IPhonePlayer:
      return "IPhonePlayer";
    case RuntimePlatform::LinuxEditor:
      return "LinuxEditor";
    case RuntimePlatform::OSXEditor:
      return "OSXEditor";
    case RuntimePlatform::WindowsEditor:
      return "WindowsEditor";
    case RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
  }
  // Reached for a value outside the enumerators, such as one cast from an integer.
  return "Unknown";
}

}  // namespace engine
