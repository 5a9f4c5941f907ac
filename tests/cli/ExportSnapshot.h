// ExportSnapshot -- what a person sees of an export and of its log, for comparing two runs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/UnitGlobals.h"
#include "run/RunFixture.h"
#include "support/ArchiveContents.h"
#include "support/ShellCommand.h"

namespace jornavo::test {

// The log without its time stamps and the run's duration, which differ from run to run.
inline std::vector<std::string> LogEntries(const std::string& log) {
  std::vector<std::string> entries;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.size() > 24 && line[0] == '[' && line[21] == ']') line = line.substr(22);
    if (line.find("Dauer: ") == std::string::npos) entries.push_back(line);
  }
  return entries;
}

// Every file of an export with what an auditor sees of it: the bytes, for an archive the bytes
// it decrypts to.
inline std::map<std::string, std::string> ExportContents(const std::string& folder,
                                                         const std::string& scratch) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> contents;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    const std::string name = fs::relative(e.path(), folder).string();
    const std::string path = e.path().string();
    if (name == "gobdlog.txt") continue;  // compared entry by entry
    if (e.path().extension() == ".dtu") {
      const auto bytes =
          UnpackedEntry(path, e.path().stem().string() + ".csv", DefaultArchivePassword,
                        scratch + "/" + e.path().filename().string() + ".out");
      EXPECT_TRUE(bytes.has_value()) << name;
      contents[name] = "decrypted:" + bytes.value_or("");
    } else if (name == "SHA256SUMS") {
      // An archive's bytes differ from run to run (a fresh AES salt each time): its line is
      // checked by sha256sum at the end of the test, the other lines are compared here.
      std::istringstream lines(ReadFile(path));
      std::string kept;
      for (std::string line; std::getline(lines, line);) {
        if (!line.ends_with(".dtu")) kept += line + "\n";
      }
      contents[name] = kept;
    } else {
      contents[name] = ReadFile(path);
    }
  }
  return contents;
}

// What a run left: its exit status, the export as ExportContents shows it, the log's entries,
// and the CSVs a failed archive-mode run keeps in the data folder ("kept <name>"; the log's
// mention of their folder, named by the run's time, masked).
struct SeenRun {
  int status = -1;
  std::map<std::string, std::string> contents;
  std::vector<std::string> log;
};
inline SeenRun Seen(int status, const std::string& exportFolder, const std::string& dataFolder,
                    const std::string& scratch) {
  SeenRun run{status, ExportContents(exportFolder, scratch),
              LogEntries(ReadFile(exportFolder + "/gobdlog.txt"))};
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& folder : fs::directory_iterator(dataFolder + "/csv", ec)) {
    for (const auto& e : fs::directory_iterator(folder.path()))
      run.contents["kept " + e.path().filename().string()] = ReadFile(e.path().string());
    for (std::string& entry : run.log) {
      const size_t at = entry.find(folder.path().string());
      if (at != std::string::npos) entry.replace(at, folder.path().string().size(), "<kept>");
    }
  }
  return run;
}

}  // namespace jornavo::test
