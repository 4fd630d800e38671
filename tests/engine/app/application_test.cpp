/*
 * Checks the process-wide Application, with its settings, link opening, quit flag and save folder,
 * and the command-line flags that fill an ApplicationSettings. Application and the log keep static
 * state, so ApplicationTest puts both into a known state before each of its tests, and
 * PersistentPathTest also looks after the environment variables that choose the save folder. Tests
 * change the settings by passing a whole object to Configure and reading the facts back. The flag
 * tests go through Parse, which fills a local object and never calls Configure.
 */
#include "engine/app/application.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/app/application_flags.hpp"
#include "engine/log/sinks.hpp"

namespace engine {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The capture becomes the only sink, so the tests can count exactly what was logged.
    Log::SetSinks({capture});
    Application::Configure({});
    Application::ClearOpenedURLs();
    Application::ResetQuit();
  }
  void TearDown() override {
    // A test's listener captures local variables by reference, so it must not outlive the test.
    Application::SetOpenURLListener({});
    Log::ResetSinks();
  }
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
};

TEST_F(ApplicationTest, OpenURLAllowsOnlyKnownSchemes) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://vexo.example/privacy", true},
      {"http://vexo.example", true},
      {"HTTPS://VEXO.EXAMPLE", true},
      {"mailto:support@vexo.example?subject=Hi", true},
      {"market://details?id=com.vexo.farm", true},
      {"itms-apps://itunes.apple.com/app/id", true},
      {"ItMs-ApPs://x", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"vexo.example/no-scheme", false},
      {"", false},
      {":nothing", false},
      {"https:", false},
      {"https:///path-without-host", false},
      {"mailto:", false},
      {" https://leading.space", false},
      {"https://x\nforged log line", false},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    // Clearing for each row ties the counts below to this URL alone: no warning when it is opened,
    // one when it is refused.
    capture->Clear();
    EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
    if (c.opened) {
      expected.emplace_back(c.url);
      EXPECT_EQ(capture->Count(LogType::Warning), 0u) << c.url;
    } else {
      EXPECT_EQ(capture->Count(LogType::Warning), 1u) << c.url;
    }
  }
  EXPECT_EQ(Application::OpenedURLs(), expected);
  Application::ClearOpenedURLs();
  EXPECT_TRUE(Application::OpenedURLs().empty());
}

TEST_F(ApplicationTest, RefusedURLWarningNamesTheURLWithoutRawControlCharacters) {
  EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));
  EXPECT_TRUE(capture->Contains(LogType::Warning, "javascript:alert(1)"));
  EXPECT_FALSE(Application::OpenURL("file:///a\nb"));
  auto warnings = capture->Messages(LogType::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  // The newline is written out as the four characters \x0a, followed by the b of the URL, so the
  // warning stays on one log line.
  EXPECT_NE(warnings[1].find("file:///a\\x0ab"), std::string::npos) << warnings[1];
  EXPECT_EQ(warnings[1].find('\n'), std::string::npos);
}

TEST_F(ApplicationTest, ListenerHearsEveryLinkWithItsOutcome) {
  std::vector<std::string> heard;
  Application::SetOpenURLListener(
      [&](const std::string& url, bool opened) { heard.push_back(url + (opened ? " opened" : " refused")); });
  Application::OpenURL("https://a.example");
  Application::OpenURL("file:///x");
  EXPECT_EQ(heard, (std::vector<std::string>{"https://a.example opened", "file:///x refused"}));
}

// On the desktop player both predicates are false, so neither can be derived as the opposite of
// the other.
TEST_F(ApplicationTest, PlatformPredicates) {
  struct Case {
    RuntimePlatform platform;
    bool editor, mobile;
  };
  const Case cases[] = {
      {RuntimePlatform::Android, false, true},       {RuntimePlatform::IPhonePlayer, false, true},
      {RuntimePlatform::LinuxEditor, true, false},   {RuntimePlatform::OSXEditor, true, false},
      {RuntimePlatform::WindowsEditor, true, false}, {RuntimePlatform::LinuxPlayer, false, false},
  };
  for (const auto& c : cases) {
    ApplicationSettings settings;
    settings.platform = c.platform;
    Application::Configure(settings);
    EXPECT_EQ(Application::Platform(), c.platform);
    EXPECT_EQ(Application::IsEditor(), c.editor) << RuntimePlatformName(c.platform);
    EXPECT_EQ(Application::IsMobilePlatform(), c.mobile) << RuntimePlatformName(c.platform);
  }
}

TEST_F(ApplicationTest, ConfigureReplacesEveryFact) {
  ApplicationSettings settings;
  settings.platform = RuntimePlatform::Android;
  settings.isDebugBuild = false;
  settings.version = "2.3.4";
  settings.identifier = "com.example.x";
  settings.dataPath = "/tmp/data";
  Application::Configure(settings);
  EXPECT_FALSE(Application::IsDebugBuild());
  EXPECT_EQ(Application::Version(), "2.3.4");
  EXPECT_EQ(Application::Identifier(), "com.example.x");
  EXPECT_EQ(Application::DataPath(), "/tmp/data");
  // Default settings replace the earlier ones whole instead of merging with them, so nothing of
  // the Android setup remains.
  Application::Configure({});
  EXPECT_TRUE(Application::IsDebugBuild());
  EXPECT_EQ(Application::Identifier(), "com.vexo.farm");
  EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(Application::DataPath().filename(), "assets");
}

// Quit only raises a flag and returns; the code that reads QuitRequested has to do the stopping.
TEST_F(ApplicationTest, QuitIsAFlagUntilReset) {
  EXPECT_FALSE(Application::QuitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::QuitRequested());
  Application::ResetQuit();
  EXPECT_FALSE(Application::QuitRequested());
}

class PersistentPathTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    // mkdtemp writes the unique suffix over the X characters, so the pattern has to be a writable
    // array.
    char pattern[] = "/tmp/vexo-app-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    for (const char* name : {"XDG_DATA_HOME", "HOME"})
      if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
  }
  void TearDown() override {
    // A variable that was unset has no entry in saved, so XDG_DATA_HOME is removed first and comes
    // back only if it had a value.
    unsetenv("XDG_DATA_HOME");
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    std::filesystem::remove_all(root);
    ApplicationTest::TearDown();
  }
  std::filesystem::path root;
  std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(PersistentPathTest, DefaultsToXdgDataHomeThenHomeAndIsCreated) {
  setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
  setenv("HOME", (root / "home").c_str(), 1);
  EXPECT_EQ(Application::PersistentDataPath(), root / "xdg" / "vexo-farm");
  EXPECT_TRUE(std::filesystem::is_directory(root / "xdg" / "vexo-farm"));

  // A relative XDG_DATA_HOME is invalid and ignored, as is an empty one.
  for (const char* xdg : {"relative/dir", ""}) {
    // The environment is read again on each call, so the change counts without a new Configure;
    // both values fall through to HOME.
    setenv("XDG_DATA_HOME", xdg, 1);
    EXPECT_EQ(Application::PersistentDataPath(), root / "home" / ".local" / "share" / "vexo-farm");
  }
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Application::PersistentDataPath(), root / "home" / ".local" / "share" / "vexo-farm");
  EXPECT_TRUE(std::filesystem::is_directory(root / "home" / ".local" / "share" / "vexo-farm"));
}

TEST_F(PersistentPathTest, ExplicitFolderIsCreatedAndAFailureIsAnError) {
  ApplicationSettings settings;
  settings.persistentDataPath = root / "a" / "b";
  Application::Configure(settings);
  EXPECT_EQ(Application::PersistentDataPath(), root / "a" / "b");
  EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b"));

  // A regular file in the place of a parent folder makes creating "sub" fail whatever rights the
  // user running the test has.
  std::filesystem::create_directories(root / "c");
  { std::ofstream(root / "c" / "file") << "x"; }
  settings.persistentDataPath = root / "c" / "file" / "sub";
  Application::Configure(settings);
  Application::PersistentDataPath();
  Application::PersistentDataPath();  // every save and preference asks again: one error for the run
  EXPECT_EQ(capture->Count(LogType::Error, (root / "c" / "file" / "sub").string()), 1u);

  // Once the folder can be made, it is; a later failure is told again.
  std::filesystem::remove(root / "c" / "file");
  // The settings stay as they were, so the next call succeeds only because it tries again instead
  // of remembering the failure.
  std::filesystem::create_directories(root / "c" / "file");
  EXPECT_EQ(Application::PersistentDataPath(), root / "c" / "file" / "sub");
  EXPECT_TRUE(std::filesystem::is_directory(root / "c" / "file" / "sub"));
}

// Parses through a CLI11 parser that holds only the application flags; anything else is a leftover.
std::optional<ApplicationSettings> Parse(std::vector<std::string_view> args, std::string* error = nullptr,
                                         std::vector<std::string>* unused = nullptr) {
  // The flags write into this object during parse. On an error it is dropped, so callers never get
  // half-filled settings.
  ApplicationSettings settings;
  CLI::App app;
  app.allow_extras();
  AddApplicationFlags(app, settings);
  // CLI11 takes the arguments of a string vector from the back, so they are passed in reverse
  // order.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  if (unused) *unused = app.remaining();
  return settings;
}

TEST(ApplicationFlags, PlatformNames) {
  const std::pair<std::string_view, RuntimePlatform> cases[] = {
      {"android", RuntimePlatform::Android},
      {"iphone", RuntimePlatform::IPhonePlayer},
      {"linux-editor", RuntimePlatform::LinuxEditor},
      {"osx-editor", RuntimePlatform::OSXEditor},
      {"windows-editor", RuntimePlatform::WindowsEditor},
      {"desktop", RuntimePlatform::LinuxPlayer},
  };
  for (auto [name, platform] : cases) {
    auto s = Parse({"--platform", name});
    ASSERT_TRUE(s) << name;
    EXPECT_EQ(s->platform, platform) << name;
  }
}

TEST(ApplicationFlags, EveryFlagAndLeftovers) {
  std::vector<std::string> unused;
  // Values are accepted both as a separate word and after an equals sign. The parser does not know
  // --seconds, so it cannot tell that 5 belongs to it; both words are left over, in command-line
  // order.
  auto s = Parse({"--headless", "--release", "--assets", "/d", "--seconds", "5", "--version-text=1.2.3",
                  "--identifier", "com.a.b", "--data", "/p", "--platform=iphone"},
                 nullptr, &unused);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->isDebugBuild);
  EXPECT_EQ(s->dataPath, "/d");
  EXPECT_EQ(s->persistentDataPath, "/p");
  EXPECT_EQ(s->version, "1.2.3");
  EXPECT_EQ(s->identifier, "com.a.b");
  EXPECT_EQ(s->platform, RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(unused, (std::vector<std::string>{"--headless", "--seconds", "5"}));
}

// A binary runs as the kind it was built as unless a flag asks for the other one.
TEST(ApplicationFlags, BuildKindFollowsTheBuildUnlessAFlagSaysOtherwise) {
#ifdef NDEBUG
  EXPECT_FALSE(Application::BuiltAsDebug());
#else
  EXPECT_TRUE(Application::BuiltAsDebug());
#endif
  // The row without arguments expects the compiled-in kind, so the table holds in debug and
  // release builds alike.
  const std::pair<std::vector<std::string_view>, bool> cases[] = {
      {{}, Application::BuiltAsDebug()},
      {{"--release"}, false},
      {{"--debug"}, true},
  };
  for (const auto& [args, debug] : cases) {
    auto s = Parse(args);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->isDebugBuild, debug) << (args.empty() ? "(none)" : args.front());
  }
  std::string error;
  // The two flags exclude each other: giving both is an error, not a case of the last one winning.
  EXPECT_FALSE(Parse({"--debug", "--release"}, &error));
  EXPECT_NE(error.find("--release"), std::string::npos) << error;
}

TEST(ApplicationFlags, BadValuesAreNamedErrors) {
  struct Case {
    std::vector<std::string_view> args;
    const char* mentions;
  };
  // Platform names are matched with their case, so "Android" fails where "android" works. After
  // "--data", the word "--release" counts as the next option and not as a folder, which leaves
  // "--data" without its value. An empty version, an identifier holding "&evil=1" and a switch
  // given "maybe" are refused too.
  const Case cases[] = {
      {{"--platform", "ps5"}, "ps5"},
      {{"--platform", "Android"}, "Android"},
      {{"--platform"}, "--platform"},
      {{"--data", "--release"}, "--data"},
      {{"--version-text="}, "--version-text"},
      {{"--identifier", "com.x&evil=1"}, "com.x&evil=1"},
      {{"--release=maybe"}, "--release"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.mentions;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
