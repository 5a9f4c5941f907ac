// StopSignalTest -- SIGINT or SIGTERM during a run of jornavo-cli: the run stops at the next
// receipt, writes its log and leaves a consistent export (no file under a final name that is not
// complete, every listed table present), with exit status 1.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "support/JournalBuilder.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 24;

// Runs jornavo-cli with `args` and sends `signal` once its progress names file `atFile`.
ChildRun RunCliAndStop(const std::vector<std::string>& args, int signal, int atFile) {
  StartedChild child = StartCli(args);
  const std::string marker = "[" + std::to_string(atFile) + "/";
  std::string seen;
  char buffer[4096];
  ssize_t n;
  while (child.output >= 0 && (n = ::read(child.output, buffer, sizeof buffer)) > 0) {
    seen.append(buffer, static_cast<size_t>(n));
    if (seen.find(marker) != std::string::npos) {
      ::kill(child.pid, signal);
      break;
    }
  }
  ChildRun run = Wait(child);
  run.output.insert(0, seen);
  return run;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(StopSignal, EndsTheRunAtAReceiptWithItsLogAndAConsistentExport) {
  TempFolder tmp;
  for (int i = 0; i < kFiles; ++i) {
    const auto records = bench::GenerateJournal(
        {.model = mtTR4200, .receipts = 3000, .seed = static_cast<uint32_t>(i + 1)});
    WriteJournal(tmp.Path("card/KORAX/EJ/ECR" + std::to_string(100 + i) + "/EJFILE.SDA"), records);
  }
  // One file after the other, and four at once: the signal may then find several in flight.
  struct Case {
    int signal;
    const char* jobs;
  } cases[] = {{SIGINT, "1"}, {SIGTERM, "1"}, {SIGINT, "4"}};
  for (const Case& c : cases) {
    const int signal = c.signal;
    const bool serial = std::string(c.jobs) == "1";
    SCOPED_TRACE(std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") + ", --jobs " + c.jobs);
    const fs::path out =
        tmp.Path(std::string(signal == SIGINT ? "int" : "term") + "-jobs" + c.jobs);
    const ChildRun run = RunCliAndStop({"convert", "--jobs", c.jobs, "--data-dir", tmp.Path("data"),
                                        "--output", out.string(), tmp.Path("card")},
                                       signal, 3);
    ASSERT_EQ(run.signal, 0) << run.output;  // it ended on its own, not by the signal
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Die Verarbeitung wurde vom Benutzer abgebrochen."),
              std::string::npos)
        << run.output;

    const auto gobdlog = ReadBytes(out / "gobdlog.txt");
    ASSERT_TRUE(gobdlog.has_value());
    EXPECT_NE(gobdlog->find("Die Verarbeitung wurde vom Benutzer abgebrochen."), std::string::npos);
    // A cancelled run never passes: not in the log, not in the check report.
    EXPECT_NE(gobdlog->find("Pr\xFC"
                            "fung: abgebrochen"),
              std::string::npos)
        << *gobdlog;
    EXPECT_EQ(gobdlog->find("bestanden"), std::string::npos) << *gobdlog;
    const auto report = ReadBytes(out / "pruefprotokoll.html");
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->find("bestanden"), std::string::npos);
    EXPECT_NE(report->find("<div class=\"verdict bad\">Pr\xC3\xBC"
                           "fung: abgebrochen"),
              std::string::npos);
    EXPECT_NE(report->find("Fertig: "), std::string::npos);
    if (serial) {
      // The journal being converted is discarded: the cancel stands in its own entries, after
      // its "Lese Datei", and its section in the report names it and gives no figures.
      const size_t read = gobdlog->rfind("Lese Datei \"");
      const size_t cancel = gobdlog->find("Die Verarbeitung wurde vom Benutzer abgebrochen.");
      ASSERT_NE(read, std::string::npos);
      EXPECT_LT(read, cancel);
      const size_t nameStart = read + std::string("Lese Datei \"").size();
      const std::string discarded =
          gobdlog->substr(nameStart, gobdlog->find('"', nameStart) - nameStart);
      EXPECT_NE(report->find("Verworfen: " + discarded + "."), std::string::npos) << discarded;
      const size_t section = report->find("<td>" + discarded + "</td>");
      ASSERT_NE(section, std::string::npos);
      const std::string body =
          report->substr(section, report->find("</section>", section) - section);
      EXPECT_NE(body.find("verworfen"), std::string::npos) << body;
      EXPECT_NE(body.find("vom Benutzer abgebrochen"), std::string::npos) << body;
      for (const char* figure : {"gesamt", "Zeitraum", "Bonnummern", "<svg"}) {
        EXPECT_EQ(body.find(figure), std::string::npos) << figure;
      }
    }

    // Only finished archives carry a final name, and index.xml lists exactly those.
    const auto index = ReadBytes(out / "index.xml");
    ASSERT_TRUE(index.has_value());
    int archives = 0;
    for (const std::string& file : FilesBelow(out)) {
      EXPECT_FALSE(EndsWith(file, ".part") || EndsWith(file, ".csv")) << file;
      if (!EndsWith(file, ".dtu")) continue;
      ++archives;
      const std::string table = file.substr(0, file.size() - 4) + ".csv";
      EXPECT_NE(index->find("<URL>" + table + "</URL>"), std::string::npos) << table;
    }
    size_t listed = 0;
    for (size_t at = index->find("<URL>"); at != std::string::npos;
         at = index->find("<URL>", at + 1)) {
      ++listed;
    }
    EXPECT_EQ(listed, static_cast<size_t>(archives));
    if (!serial) continue;        // which files are done by then depends on the cores
    EXPECT_GE(archives, 2);       // the files finished before the signal stay
    EXPECT_LT(archives, kFiles);  // and the run did not go on to the end
  }
}

// Ctrl+C while a large journal is copied into RawData (1 GiB, far more than one copy piece):
// the copy stops at the next piece instead of running to its end, nothing of it stays, the
// journal is discarded before any analysis, and the run ends with its log and the cancelled
// verdict. The source is untouched.
TEST(StopSignal, ALargeRawDataCopyStopsAtTheNextPieceWithTheCancelledVerdict) {
  TempFolder tmp;
  const std::string source = tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA");
  WriteJournal(source, bench::GenerateJournal({.model = mtTR4200, .receipts = 20, .seed = 5}));
  constexpr uintmax_t kSize = uintmax_t{1} << 30;
  fs::resize_file(source, kSize);  // sparse: costs no disk until copied
  const fs::path out = tmp.Path("out");
  const ChildRun run = RunCliAndStop(
      {"convert", "--data-dir", tmp.Path("data"), "--output", out.string(), tmp.Path("card")},
      SIGINT, 1);
  ASSERT_EQ(run.signal, 0) << run.output;
  EXPECT_EQ(run.exitCode, 1) << run.output;
  const auto gobdlog = ReadBytes(out / "gobdlog.txt");
  ASSERT_TRUE(gobdlog.has_value()) << run.output;
  EXPECT_NE(gobdlog->find("Die Verarbeitung wurde vom Benutzer abgebrochen."), std::string::npos)
      << *gobdlog;
  EXPECT_NE(gobdlog->find("Pr\xFC"
                          "fung: abgebrochen"),
            std::string::npos)
      << *gobdlog;
  EXPECT_NE(gobdlog->find("wurde verworfen"), std::string::npos) << *gobdlog;
  // Stopped in the copy, not after it: a journal stopped in its analysis keeps its finished
  // copy; here no copy, table or piece of one is left.
  for (const std::string& file : FilesBelow(out)) {
    EXPECT_EQ(file.find("RawData"), std::string::npos) << file;
    EXPECT_FALSE(EndsWith(file, ".part") || EndsWith(file, ".csv") || EndsWith(file, ".dtu"))
        << file;
  }
  EXPECT_EQ(fs::file_size(source), kSize);
}

}  // namespace
}  // namespace jornavo::test
