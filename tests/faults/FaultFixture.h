// FaultFixture -- jornavo-cli in a child process under a file-size limit or as another user.
// The helpers check that a failed run left nothing half-written and no source changed.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace jornavo::test {

struct ChildRun {
  int exitCode = -1;   // -1 when the child did not exit normally
  int signal = 0;      // the signal that ended it, 0 when it exited
  std::string output;  // stdout and stderr together
  // Peak resident memory of the child in KB (getrusage). The forked child starts as a copy of the
  // test process, so this is at least what the test process held when it started the child.
  long peakRssKb = 0;
};

struct ChildLimits {
  // RLIMIT_FSIZE in bytes (a full disk, once the program ignores SIGXFSZ as it must).
  std::optional<rlim_t> fileSize;
  std::optional<uid_t> uid;  // run as this user (and gid) instead
  std::optional<gid_t> gid;
  std::optional<std::string> program;  // this jornavo-cli instead of the build's
  // SIGALRM ends the child after this many seconds: a run that hangs fails the test instead of
  // stalling it (the child then ends by that signal).
  std::optional<unsigned> timeoutSeconds;
  std::optional<rlim_t> openFiles;  // RLIMIT_NOFILE
  // RLIMIT_NPROC, set after the change of user: the processes and threads that user may have,
  // counted over the whole machine, so only a user of the child's own is a fair test.
  std::optional<rlim_t> threads;
};

// jornavo-cli with `args`, its output collected.
ChildRun RunCli(const std::vector<std::string>& args, const ChildLimits& limits = {});

// jornavo-cli started with `args` while the test goes on; Wait collects its end.
struct StartedChild {
  pid_t pid = -1;
  int output = -1;  // read end of its stdout and stderr
};
StartedChild StartCli(const std::vector<std::string>& args, const ChildLimits& limits = {});
ChildRun Wait(StartedChild& child);

// Lets every user read `folder` and everything below it and copies the build's jornavo-cli into
// it; returns the copy. A child run as another user needs both: the build tree itself may sit
// below a folder only its owner can enter (root's home, a mktemp -d folder).
std::string ShareWithEveryUser(const std::filesystem::path& folder);

// The files below `folder` (relative paths, sorted).
std::vector<std::string> FilesBelow(const std::filesystem::path& folder);

// Every file below `folder` with its bytes, by relative path, leaving out the top-level folders
// named in `skip` (the run's own output and data folders): what a run must not change.
std::map<std::string, std::string> FilesWithBytes(const std::filesystem::path& folder,
                                                  const std::vector<std::string>& skip);

// Checks the files below a run's output folder after one of its journals failed: nothing of the
// failed one (its tables numbered _0000) and no .part file is left, and the other journal's
// archive is there once. `log` is shown when that archive is missing.
void ExpectOneJournalExported(const std::vector<std::string>& files, const std::string& log);

// The file's bytes, or nullopt when it cannot be read.
std::optional<std::string> ReadBytes(const std::filesystem::path& file);

// Every entry below `root` except inside `skipped` folders, by relative path: its type, mode,
// link target or bytes (FIFOs, sockets and devices by their kind only), read without following
// links. Two snapshots are equal only when no
// file, mode or link there changed, appeared or went.
using TreeState = std::map<std::string, std::string>;
TreeState Snapshot(const std::filesystem::path& root,
                   const std::vector<std::filesystem::path>& skipped);

// The names where two snapshots differ, for a readable failure message.
std::string TreeDifference(const TreeState& before, const TreeState& after);

}  // namespace jornavo::test
