// RegularFilesTest -- a FIFO, socket or device under a name the program opens (the lock file, a
// journal, the settings) is refused at once with a message, never waited on; the password file
// may be a pipe, read once and bounded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "app/UnitGlobals.h"
#include "support/JournalBuilder.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

enum class Kind { Fifo, Socket, Device };

// Plants an entry of `kind` at `path`; false when this system does not allow it here.
bool Plant(Kind kind, const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  switch (kind) {
    case Kind::Fifo:
      return ::mkfifo(path.c_str(), 0644) == 0;
    case Kind::Socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (path.size() >= sizeof address.sun_path) return false;
      path.copy(address.sun_path, path.size());
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      const bool bound =
          fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      if (fd >= 0) ::close(fd);  // the socket file stays
      return bound;
    }
    case Kind::Device:
      // The device of /dev/zero under the name (endless bytes); making one needs root.
      return ::mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0;
  }
  return false;
}

const char* NameOf(Kind kind) {
  return kind == Kind::Fifo ? "FIFO" : kind == Kind::Socket ? "socket" : "device";
}

TEST(OnlyRegularFiles, AnotherKindOfEntryUnderANameTheRunOpensIsRefusedAtOnce) {
  struct Case {
    const char* name;     // below the case's folder
    const char* message;  // what the run says about it
    int exitCode;         // the settings fall back to their defaults; the others fail the run
    bool journalSource;   // the planted entry is given as the journal itself
  };
  const Case cases[] = {
      {"out/.jornavo.lock", "unter dem Namen der Sperrdatei", 1, false},
      {"card/KORAX/EJ/ECR002/EJFILE.SDA", "ist keine gew\xC3\xB6hnliche Datei und wird ausgelassen",
       1, false},
      {"journal/EJFILE.SDA", "ist keine gew\xC3\xB6hnliche Datei und wird ausgelassen", 1, true},
      {"data/jornavo.ini", "ist keine gew\xC3\xB6hnliche Datei und wird nicht gelesen", 0, false},
  };
  for (const Case& c : cases) {
    for (const Kind kind : {Kind::Fifo, Kind::Socket, Kind::Device}) {
      // One journal after the other and several at once leave the same export.
      std::vector<std::vector<std::string>> exports;
      for (const char* jobs : {"1", "4"}) {
        const std::string what = std::string(c.name) + " as a " + NameOf(kind) + ", --jobs " + jobs;
        TempFolder tmp;
        const auto records = bench::GenerateJournal({.model = mtTR4200, .receipts = 30, .seed = 1});
        WriteJournal(tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA"), records);
        if (!Plant(kind, tmp.Path(c.name))) {
          std::cout << "[ SKIPPED  ] " << what << ": cannot be made here\n";
          continue;
        }
        const std::vector<fs::path> own{tmp.Path("out"), tmp.Path("data")};
        const TreeState before = Snapshot(tmp.Path(), own);
        const ChildRun run =
            RunCli({"convert", "--jobs", jobs, "--data-dir", tmp.Path("data"), "--output",
                    tmp.Path("out"), c.journalSource ? tmp.Path(c.name) : tmp.Path("card")},
                   {.timeoutSeconds = 30});
        ASSERT_EQ(run.signal, 0) << what << ": the run hung or crashed\n" << run.output;
        EXPECT_EQ(run.exitCode, c.exitCode) << what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << what << "\n" << run.output;
        EXPECT_NE(run.output.find(tmp.Path(c.name)), std::string::npos) << what << "\n"
                                                                        << run.output;
        EXPECT_EQ(TreeDifference(before, Snapshot(tmp.Path(), own)), "") << what;
        EXPECT_EQ(ReadBytes(tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA")), JournalBytes(records))
            << what;
        exports.push_back(FilesBelow(tmp.Path("out")));
      }
      if (exports.size() == 2) {
        EXPECT_EQ(exports[0], exports[1]) << c.name << " as a " << NameOf(kind);
      }
    }
  }
}

// verify --password-file takes a pipe (as `<(...)` or /dev/stdin give it), read once; an
// endless device is refused instead of read for ever.
TEST(OnlyRegularFiles, ThePasswordFileMayBeAPipeButNotAnEndlessDevice) {
  TempFolder tmp;
  const auto records = bench::GenerateJournal({.model = mtTR4200, .receipts = 30, .seed = 2});
  WriteJournal(tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA"), records);
  ASSERT_EQ(RunCli({"convert", "--data-dir", tmp.Path("data"), "--output", tmp.Path("exp"),
                    tmp.Path("card")})
                .exitCode,
            0);
  tmp.WriteFile("data2/jornavo.ini", "[CONVERT]\r\nArchivePassword=not-the-one\r\n");
  const auto verify = [&](const std::string& passwordFile) {
    return RunCli({"verify", "--data-dir", tmp.Path("data2"), "--password-file", passwordFile,
                   tmp.Path("exp")},
                  {.timeoutSeconds = 30});
  };
  // The export was written with the default password; a pipe brings it, as a process
  // substitution does: an inherited descriptor, named through /dev/fd. The setting of this data
  // folder is another password, so only the pipe's can open the archives.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);  // the child must see the end of the pipe
  const std::string line = std::string(DefaultArchivePassword) + "\n";
  ASSERT_EQ(::write(fds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
  ::close(fds[1]);
  const ChildRun piped = verify("/dev/fd/" + std::to_string(fds[0]));
  ::close(fds[0]);
  EXPECT_EQ(piped.signal, 0) << piped.output;
  EXPECT_EQ(piped.exitCode, 0) << piped.output;
  const ChildRun endless = verify("/dev/zero");
  EXPECT_EQ(endless.signal, 0) << endless.output;
  EXPECT_EQ(endless.exitCode, 2) << endless.output;
  EXPECT_NE(endless.output.find("cannot read the password file"), std::string::npos)
      << endless.output;
}

}  // namespace
}  // namespace jornavo::test
