#include "app/output_paths.hpp"

#include <string_view>
#include <vector>

#include "engine/app/data_folder_lock.hpp"
#include "engine/assets/player_prefs.hpp"
#include "platform/savefile/save_file.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

// A name of the folder's own files: the lock, and each store's file with whatever follows its name
// ("-wal", "-shm", "-journal", ".corrupt-...").
bool IsKeptName(const std::string& name) {
  if (name == engine::DataFolderLock::kFileName) return true;
  for (const fs::path& store : {platform::SaveFile::DefaultPath(), engine::PlayerPrefs::DefaultPath()})
    if (name.rfind(store.filename().string(), 0) == 0) return true;
  return false;
}

// Where a path that may not exist yet writes: through its links (one whose target is not made yet
// too, as writing through it makes the target), then its folders' links.
fs::path WrittenAt(const fs::path& path) {
  std::error_code ec;
  fs::path at = fs::absolute(path, ec);
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(at, ec)); ++hops) {
    const fs::path target = fs::read_symlink(at, ec);
    if (ec) break;
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  return fs::weakly_canonical(at, ec);
}

}  // namespace

std::string RefuseDataFolderOutput(const std::string& flag, const fs::path& output, const fs::path& dataFolder) {
  if (output.empty()) return {};
  std::error_code ec;
  const auto refuse = [&](const fs::path& kept) {
    return flag + " '" + output.string() + "' would overwrite '" + kept.string() +
           "', a file of the data folder in use; write it elsewhere";
  };
  // The same file under another name (a link, a hard link) is found by what it is.
  if (fs::exists(output, ec))
    for (const auto& entry : fs::directory_iterator(dataFolder, ec))
      if (IsKeptName(entry.path().filename().string()) && fs::equivalent(output, entry.path(), ec)) return refuse(entry.path());
  // A file of the folder that is not there yet, by its place and name.
  const fs::path where = WrittenAt(output);
  const fs::path folder = fs::weakly_canonical(fs::absolute(dataFolder, ec), ec);
  if (!where.empty() && where.parent_path() == folder && IsKeptName(where.filename().string()))
    return refuse(dataFolder / where.filename());
  return {};
}


std::string RefuseSharedOutput(const std::vector<RunFile>& outputs, const std::vector<RunFile>& inputs) {
  // A device or a pipe (/dev/null, /dev/stdout) may take several outputs: only files are kept.
  const auto same = [](const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && !fs::is_regular_file(a, ec)) return false;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    const fs::path x = WrittenAt(a);
    return !x.empty() && x == WrittenAt(b);
  };
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].file.empty()) continue;
    std::vector<const RunFile*> others;
    for (const RunFile& input : inputs) others.push_back(&input);
    for (size_t j = 0; j < i; ++j) others.push_back(&outputs[j]);
    for (const RunFile* other : others)
      if (!other->file.empty() && same(outputs[i].file, other->file))
        return outputs[i].flag + " '" + outputs[i].file.string() + "' is the " + other->flag +
               " file of this run; write it elsewhere";
  }
  return {};
}

std::string PrepareScreenshotFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (fs::is_directory(folder)) return {};
  const std::string why = ec ? ec.message() : (fs::exists(folder) ? "it is not a folder" : "it cannot be made");
  return "--screenshot-every '" + folder.string() + "': no screenshot can be written there (" + why + ")";
}

}  // namespace app
