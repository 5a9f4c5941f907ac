// FuzzJournal -- feeds arbitrary bytes as a journal file through the whole analyser, extraction
// mode, into a temporary folder. Built for libFuzzer, or with FuzzReplay.cpp as a replay tool.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "analyzer/UnitFileAnalyzer.h"
#include "app/UnitGlobals.h"
#include "util/QuarnTools.h"

#include <unistd.h>

namespace {

// One folder per process, emptied after every input so the disk does not fill up.
const std::string& WorkFolder() {
  static const std::string folder = [] {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("jornavo-fuzz-" + std::to_string(getpid())))
            .string();
    jornavo::ForceFolders(path);
    return jornavo::WithTrailingBackslash(path);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace jornavo;
  static const bool initialised = [] {
    InitGlobals();
    ExtractMode = true;
    return true;
  }();
  (void)initialised;
  const std::string& folder = WorkFolder();
  const std::string journal = folder + "EJFILE.SDA";
  const std::string out = folder + "out";
  {
    // A plain write: the platform's all-or-nothing write syncs to disk, which would slow the
    // fuzzer down to the disk's pace.
    std::ofstream file(journal, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file.flush()) return 0;
  }
  try {
    TSelectedParams params;
    params.DestPath = out;
    params.SrcFiles.push_back(journal);
    TFileAnalyzer analyzer(journal, 0, params);
    // A journal converted to its end accounts for every record it read: a row, line data, a
    // copy left out, a record without a row, or a damaged span. Anything else is a finding.
    if (analyzer.Execute() == 0 && !analyzer.Account().AddsUp()) {
      std::fprintf(stderr, "records not accounted for: %s\n", analyzer.AccountText().c_str());
      std::abort();
    }
  } catch (const std::exception&) {
    // A journal the analyser rejects with an error is a handled outcome, not a finding.
  }
  DeleteFolderTree(out, true);
  return 0;
}
