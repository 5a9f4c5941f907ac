// SearchSkipsTest -- a part of the card the search cannot look into (a folder that can be listed
// but not entered, a path beyond the system's limit) is a warning naming it and the reason, and
// the run's exit status is 1, so a script notices; the journals it can reach are converted.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "support/JournalBuilder.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

// Removes everything below the folder `fd` and then `name` in it, each relative to its parent,
// so also paths longer than the system's limit go.
void RemoveTreeAt(int parent, const std::string& name) {
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    ::fchmod(fd, 0700);
    if (DIR* dir = ::fdopendir(::dup(fd))) {
      std::vector<std::string> names;
      while (const dirent* ent = ::readdir(dir)) {
        const std::string entry = ent->d_name;
        if (entry != "." && entry != "..") names.push_back(entry);
      }
      ::closedir(dir);
      for (const std::string& entry : names) {
        if (::unlinkat(fd, entry.c_str(), 0) != 0) RemoveTreeAt(fd, entry);
      }
    }
    ::close(fd);
  }
  ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

// A journal below `top` at a depth whose path is longer than PATH_MAX; the folders are made one
// below the other, each relative to the one above. Returns the first folder whose path passes
// the limit.
std::string WriteDeepJournal(const std::string& top, const std::string& bytes) {
  fs::create_directories(top);
  const std::string part(200, 'd');
  int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string path = top;
  std::string beyond;
  while (fd >= 0 && path.size() < PATH_MAX + 400) {
    path += "/" + part;
    if (beyond.empty() && path.size() >= PATH_MAX) beyond = path;
    ::mkdirat(fd, part.c_str(), 0755);
    const int sub = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = sub;
  }
  const int file = ::openat(fd, "EJFILE.SDA", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  EXPECT_EQ(::write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(file);
  ::close(fd);
  return beyond;
}

struct SkipCase {
  const char* what;
  // Plants the part that cannot be searched below `tmp`; returns the text the warning must hold.
  std::function<std::string(const TempFolder& tmp, ChildLimits& limits)> plant;
};

TEST(NoSilentSkip, APartOfTheCardTheSearchCannotEnterIsNamedAndFailsTheRun) {
  const SkipCase cases[] = {
      {"a folder that can be listed but not entered",
       [](const TempFolder& tmp, ChildLimits& limits) -> std::string {
         const auto records =
             bench::GenerateJournal({.model = mtTR4200, .receipts = 20, .seed = 9});
         WriteJournal(tmp.Path("card/KORAX/EJ/locked/ECR002/EJFILE.SDA"), records);
         fs::permissions(tmp.Path("card/KORAX/EJ/locked"), fs::perms(0444));
         // Root enters any folder: the run goes as an unprivileged user.
         if (::geteuid() == 0) {
           const passwd* nobody = ::getpwnam("nobody");
           if (nobody == nullptr) return std::string();
           limits.uid = nobody->pw_uid;
           limits.gid = nobody->pw_gid;
           limits.program = ShareWithEveryUser(tmp.Path());
           fs::permissions(tmp.Path("card/KORAX/EJ/locked"), fs::perms(0444));
           fs::permissions(tmp.Path(), fs::perms::all);
         }
         return "Der Eintrag \"" + tmp.Path("card/KORAX/EJ/locked/ECR002") +
                "\" kann nicht gepr\xC3\xBC"
                "ft werden und wird \xC3\xBC"
                "bersprungen. Grund: keine Berechtigung.";
       }},
      {"a folder whose path is longer than the system allows",
       [](const TempFolder& tmp, ChildLimits&) -> std::string {
         const auto records =
             bench::GenerateJournal({.model = mtTR4200, .receipts = 20, .seed = 10});
         const std::string beyond = WriteDeepJournal(tmp.Path("card/deep"), JournalBytes(records));
         return "Der Ordner \"" + beyond + "\" kann nicht gelesen werden und wird \xC3\xBC" +
                "bersprungen. Grund: der Pfad ist l\xC3\xA4nger, als das System zul\xC3\xA4sst.";
       }},
  };
  for (const SkipCase& c : cases) {
    std::vector<std::string> filesOfJobs[2];
    for (const int jobs : {1, 4}) {
      const std::string what = std::string(c.what) + ", --jobs " + std::to_string(jobs);
      TempFolder tmp;
      const auto records = bench::GenerateJournal({.model = mtTR4200, .receipts = 40, .seed = 1});
      WriteJournal(tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA"), records);
      ChildLimits limits;
      const std::string warning = c.plant(tmp, limits);
      if (warning.empty()) {
        std::cout << "[ SKIPPED  ] " << what << ": no user to drop root privileges to\n";
        continue;
      }
      fs::create_directories(tmp.Path("data"));
      fs::permissions(tmp.Path("data"), fs::perms::all);
      const std::vector<fs::path> own{tmp.Path("out"), tmp.Path("data"), tmp.Path("card/deep")};
      const TreeState before = Snapshot(tmp.Path(), own);
      const ChildRun run =
          RunCli({"convert", "--data-dir", tmp.Path("data"), "--jobs", std::to_string(jobs),
                  "--output", tmp.Path("out"), tmp.Path("card")},
                 limits);
      if (run.exitCode == 126) {
        std::cout << "[ SKIPPED  ] " << what << ": cannot drop root privileges here\n";
      } else {
        EXPECT_EQ(run.exitCode, 1) << what << "\n" << run.output;
        EXPECT_NE(run.output.find(warning), std::string::npos) << what << "\n" << run.output;
        EXPECT_EQ(TreeDifference(before, Snapshot(tmp.Path(), own)), "") << what;
        EXPECT_EQ(ReadBytes(tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA")), JournalBytes(records));
        filesOfJobs[jobs == 1 ? 0 : 1] = FilesBelow(tmp.Path("out"));
        EXPECT_TRUE(fs::exists(tmp.Path("out/RawData/EJFILE.SDA"))) << what << "\n" << run.output;
      }
      const int top = ::open(tmp.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      RemoveTreeAt(top, "card");
      ::close(top);
    }
    EXPECT_EQ(filesOfJobs[0], filesOfJobs[1]) << c.what;
  }
}

}  // namespace
}  // namespace jornavo::test
