#pragma once
// The run's output files (--events, --audio-out, --screenshot) never overwrite a file the data folder
// in use keeps: its save file, preference store, their journals and kept damaged copies, its lock; the
// --screenshot-every folder is made before the run starts.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Empty when `output` may be written; else one line naming the flag, the file and the reason.
std::string RefuseDataFolderOutput(const std::string& flag, const std::filesystem::path& output,
                                   const std::filesystem::path& dataFolder);

// A flag of this run and the file it names (empty: not given).
struct RunFile {
  std::string flag;
  std::filesystem::path file;
};

// Empty when no output names a file that another output or one of the run's input files names (also
// through a link or another spelling of the path; a device such as /dev/null may take several); else one
// line naming both flags and the file.
std::string RefuseSharedOutput(const std::vector<RunFile>& outputs, const std::vector<RunFile>& inputs);

// Makes --screenshot-every's folder (with its parents). Empty when it is a folder now; else one line
// naming the flag, the folder and the reason.
std::string PrepareScreenshotFolder(const std::filesystem::path& folder);

}  // namespace app
