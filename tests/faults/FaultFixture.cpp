// FaultFixture -- jornavo-cli in a child process under a file-size limit or as another user.
// The helpers check that a failed run left nothing half-written and no source changed.
#include "FaultFixture.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace jornavo::test {

// Runs the command line program in a forked child under optional limits and reads folder trees
// into maps that can be compared before and after a run. StartCli hands the child's pid and the
// read end of one pipe to Wait, which drains the pipe, reaps the child and fills a ChildRun;
// RunCli does both in turn. The tree helpers share ReadBytes, and TreeDifference turns two
// snapshots into text that is empty when they agree.
StartedChild StartCli(const std::vector<std::string>& args, const ChildLimits& limits) {
  const std::string cli = limits.program.value_or(std::string(JORNAVO_BIN_DIR) + "/jornavo-cli");
  std::vector<std::string> argv{cli};
  argv.insert(argv.end(), args.begin(), args.end());
  // These pointers lead into the strings of argv, which must not change from here on. Building
  // them before the fork leaves the child nothing to allocate before execv.
  std::vector<char*> cargv;
  for (std::string& a : argv)
    cargv.push_back(a.data());
  cargv.push_back(nullptr);

  int fds[2];
  if (::pipe(fds) != 0) return {};
  // A failed fork still returns the read end with pid -1: Wait then sees end of file at once,
  // closes it and reports exit code -1.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    if (limits.fileSize) {
      // SIGXFSZ keeps its default action: the program itself must ignore it, so that write()
      // fails with EFBIG, as a full disk makes it fail with ENOSPC.
      const rlimit limit{*limits.fileSize, *limits.fileSize};
      // Exit code 126 marks a limit or user that could not be set, 127 a failed execv. _exit skips
      // the exit handlers and buffered output copied from the test process.
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    if (limits.uid) {
      // Groups and gid go first, since after setuid the child may no longer change them. Without a
      // gid the uid's number serves: uid 65534 runs with gid 65534.
      if (::setgroups(0, nullptr) != 0 || ::setgid(limits.gid.value_or(*limits.uid)) != 0 ||
          ::setuid(*limits.uid) != 0) {
        ::_exit(126);
      }
      // The test's own working folder may be closed to that user.
      if (::chdir("/") != 0) ::_exit(126);
    }
    if (limits.openFiles) {
      const rlimit limit{*limits.openFiles, *limits.openFiles};
      if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(126);
    }
    if (limits.threads) {
      const rlimit limit{*limits.threads, *limits.threads};
      if (::setrlimit(RLIMIT_NPROC, &limit) != 0) ::_exit(126);
    }
    if (limits.timeoutSeconds) ::alarm(*limits.timeoutSeconds);  // kept across execv
    ::execv(cli.c_str(), cargv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

ChildRun Wait(StartedChild& child) {
  ChildRun run;
  char buffer[4096];
  ssize_t n;
  // Reading to the end comes before wait4: a child that writes more than the pipe holds would
  // block, and waiting for it first would never end.
  while (child.output >= 0 && (n = ::read(child.output, buffer, sizeof buffer)) > 0)
    run.output.append(buffer, static_cast<size_t>(n));
  if (child.output >= 0) ::close(child.output);
  // Forgetting the descriptor keeps a second Wait from closing an unrelated file that has got the
  // same number.
  child.output = -1;
  int status = 0;
  rusage usage{};
  if (child.pid < 0 || ::wait4(child.pid, &status, 0, &usage) != child.pid) return run;
  run.peakRssKb = usage.ru_maxrss;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

ChildRun RunCli(const std::vector<std::string>& args, const ChildLimits& limits) {
  StartedChild child = StartCli(args, limits);
  return Wait(child);
}

std::string ShareWithEveryUser(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const fs::path program = folder / "bin" / "jornavo-cli";
  fs::create_directories(program.parent_path());
  fs::copy_file(std::string(JORNAVO_BIN_DIR) + "/jornavo-cli", program,
                fs::copy_options::overwrite_existing);
  const auto open = [](const fs::path& path) {
    const fs::perms read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // A file counts as a program when its owner may execute it, so 0600 becomes 0644 and 0700
    // becomes 0755; bits already set stay.
    const bool folderOrProgram =
        fs::is_directory(path) ||
        (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
    fs::permissions(path, folderOrProgram ? read | enter : read, fs::perm_options::add);
  };
  // The iterator below does not yield the folder itself. The program was copied in before, so the
  // walk opens it too.
  open(folder);
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    open(entry.path());
  return program.string();
}

std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // With the error code, a folder that does not exist gives an empty list instead of an exception.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file()) files.push_back(std::filesystem::relative(it->path(), folder));
  }
  // Directory order is unspecified; sorting lets the lists of two runs be compared directly.
  std::sort(files.begin(), files.end());
  return files;
}

std::map<std::string, std::string> FilesWithBytes(const std::filesystem::path& folder,
                                                  const std::vector<std::string>& skip) {
  std::map<std::string, std::string> files;
  for (const std::string& file : FilesBelow(folder)) {
    // For "out/a.csv" this is "out"; a file directly in the folder is its own first part, so
    // `skip` can name it as well.
    const std::string top = std::filesystem::path(file).begin()->string();
    if (std::find(skip.begin(), skip.end(), top) != skip.end()) continue;
    files[file] = ReadBytes(folder / file).value_or("(unreadable)");
  }
  return files;
}

void ExpectOneJournalExported(const std::vector<std::string>& files, const std::string& log) {
  for (const std::string& file : files) {
    EXPECT_FALSE(file.find("_0000") != std::string::npos || file.ends_with(".part")) << file;
  }
  // Both a missing archive and a second one fail here.
  EXPECT_EQ(std::count_if(files.begin(), files.end(),
                          [](const std::string& f) { return f.ends_with("_0001.dtu"); }),
            1)
      << log;
}

std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Only a failed open gives nullopt; an empty file gives an empty string.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TreeState Snapshot(const std::filesystem::path& root,
                   const std::vector<std::filesystem::path>& skipped) {
  namespace fs = std::filesystem;
  TreeState state;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path path = it->path();
    // Paths are compared as written, not resolved, so `skipped` must spell them as the walk does,
    // beginning with `root`.
    if (std::find(skipped.begin(), skipped.end(), path) != skipped.end()) {
      // Without this the folder's own entry would be left out but its contents still listed.
      it.disable_recursion_pending();
      continue;
    }
    const fs::file_status st = fs::symlink_status(path, ec);
    // The mode is written in decimal: 0644 begins the entry with "420 ", so a change of mode alone
    // makes the entries differ.
    std::string entry = std::to_string(static_cast<int>(st.permissions())) + " ";
    if (fs::is_symlink(st)) {
      entry += "link " + fs::read_symlink(path, ec).string();
    } else if (fs::is_directory(st)) {
      entry += "folder";
    } else if (fs::is_regular_file(st)) {
      // The type is checked before opening, because opening a FIFO to read would block until a
      // writer comes.
      entry += "file " + ReadBytes(path).value_or("<unreadable>");
    } else {
      entry += "special " + std::to_string(static_cast<int>(st.type()));  // never opened
    }
    state[fs::relative(path, root).string()] = entry;
  }
  return state;
}

std::string TreeDifference(const TreeState& before, const TreeState& after) {
  std::string text;
  for (const auto& [name, entry] : before) {
    const auto it = after.find(name);
    if (it == after.end()) {
      text += "gone: " + name + "\n";
    } else if (it->second != entry) {
      // Just the name is given, as an entry can hold a file's whole bytes. A mode changed from
      // 0644 to 0600 is reported here too.
      text += "changed: " + name + "\n";
    }
  }
  // Changed entries were handled above, so this pass looks only for added names; a renamed file
  // appears once as gone and once as new.
  for (const auto& [name, entry] : after) {
    if (before.find(name) == before.end()) text += "new: " + name + "\n";
  }
  return text;
}

}  // namespace jornavo::test
