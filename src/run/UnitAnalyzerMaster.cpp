// UnitAnalyzerMaster -- the run driver: converts every selected journal file of one run.
#include "run/UnitAnalyzerMaster.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "analyzer/UnitFileAnalyzer.h"
#include "analyzer/UnitJournalRecords.h"
#include "analyzer/UnitTableDescription.h"
#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "run/UnitDataSetIndex.h"
#include "run/UnitLogPath.h"
#include "run/UnitRawDataNames.h"
#include "run/UnitWrittenTableCheck.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "util/UnitSha256.h"

namespace jornavo {

namespace {

// True when every part of the relative name is a plain name (no "", "." or "..").
bool StaysInside(const std::string& name) {
  if (name.empty()) return false;
  size_t start = 0;
  while (true) {
    const size_t end = name.find(platform::PathDelim, start);
    const std::string part = name.substr(start, end == std::string::npos ? end : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// A file missing at the start takes no name from one that is there.
std::vector<std::string> RawDataNamesOfPresentFiles(const std::vector<std::string>& srcFiles) {
  std::vector<std::string> present;
  for (const std::string& src : srcFiles) {
    if (platform::FileExists(src)) present.push_back(src);
  }
  const std::vector<std::string> presentNames = RawDataNames(present);
  std::vector<std::string> names;
  size_t next = 0;
  for (const std::string& src : srcFiles) {
    const bool isPresent = next < present.size() && present[next] == src;
    names.push_back(isPresent ? presentNames[next++] : RawDataName(src));
  }
  return names;
}

}  // namespace

std::string RawDataName(const std::string& srcPath) {
  const std::string path = platform::ExpandFileName(srcPath);
  const size_t marker = UpperCase(path).find("ECRXXX");
  std::string name = marker == std::string::npos ? ExtractFileName(path) : path.substr(marker);
  if (!StaysInside(name)) name = ExtractFileName(name);
  return name;
}

void DropRepeatedSources(std::vector<std::string>& srcFiles) {
  // A file is known by what it is (device and inode), not by how its path is spelt, so a link,
  // "..", a second mount or the file named beside its folder all count as the same file. A file
  // not there is known by its resolved path; the run reports it missing.
  struct TSeen {
    std::optional<platform::FileIdentity> Identity;
    std::string Resolved;
    std::string Path;
  };
  std::vector<TSeen> seen;
  std::vector<std::string> kept;
  for (const std::string& src : srcFiles) {
    TSeen entry{platform::IdentityOf(src), platform::ResolvedPath(src), src};
    const auto earlier = std::find_if(seen.begin(), seen.end(), [&entry](const TSeen& s) {
      return entry.Identity ? s.Identity == entry.Identity
                            : !s.Identity && s.Resolved == entry.Resolved;
    });
    if (earlier != seen.end()) {
      // clang-format off
      LogWarning(Format(Translate("Die Datei \"%s\" ist dieselbe wie \"%s\" und wird nur einmal verarbeitet."),
                        LogPath(src), LogPath(earlier->Path)));
      // clang-format on
      continue;
    }
    seen.push_back(std::move(entry));
    kept.push_back(src);
  }
  srcFiles = std::move(kept);
}

std::string CreateRunFolder(const std::string& base, TDateTime now) {
  ForceFolders(base);
  const std::string name = WithTrailingBackslash(base) + FormatDateTime("yyyymmdd_hhnnss", now);
  for (int n = 1; n < 1000; ++n) {
    const std::string folder = n == 1 ? name : name + "_" + std::to_string(n);
    if (platform::CreateDir(folder)) return folder;
    if (!platform::EntryExists(folder)) break;  // not taken, so it cannot be made at all
  }
  return std::string();
}

TAnalyzerMaster::~TAnalyzerMaster() {
  try {
    DeleteArchivedCsvFiles();
  } catch (...) {
    // A destructor must not throw; a CSV that could not be removed simply stays.
  }
  FLock.reset();
  // A run that wrote nothing leaves no folder of its own behind (it fails when not empty); the
  // marker alone is nothing.
  if (FCreatedFolder || DestPathIsNew) {
    const auto entries = platform::ListDir(Params.DestPath);
    if (FMarkerIsNew && entries && entries->size() == 1 &&
        (*entries)[0].name == ExportMarkerFileName) {
      platform::DeleteFile(WithTrailingBackslash(Params.DestPath) + ExportMarkerFileName);
    }
    platform::RemoveDir(Params.DestPath);
  }
}

void TAnalyzerMaster::DeleteArchivedCsvFiles() {
  if (ExtractMode || !FCsvCopies) return;
  // After a failure every CSV stays, so nothing that may be the only copy of a journal is lost;
  // outside the export, which holds the archives only.
  if (FFatalError) {
    const std::string kept = FCsvCopies->Keep();
    if (!kept.empty()) {
      LogWarning(Format(Translate("Die CSV-Dateien dieses Laufs bleiben im Datenordner: \"%s\""),
                        LogPath(kept)));
    }
  }
  FCsvCopies.reset();
}

bool TAnalyzerMaster::LockOutputFolder() {
  if (Params.DestPath.empty()) return true;  // the current folder; no front end does that
  if (!platform::DirectoryExists(Params.DestPath)) {
    ForceFolders(Params.DestPath);
    FCreatedFolder = platform::DirectoryExists(Params.DestPath);
    if (!FCreatedFolder) {
      LogError(Format(Translate("Die Verarbeitung wurde abgebrochen: %s"),
                      Format("Can't create folder \"%s\"", Params.DestPath)));
      return false;
    }
  }
  platform::FolderLock::TResult result;
  std::string heldFolder;
  FLock = platform::FolderLock::Acquire(Params.DestPath, result, &heldFolder);
  if (result == platform::FolderLock::TResult::Busy) {
    // clang-format off
    if (heldFolder.empty()) {
      LogError(Format(Translate("Das Zielverzeichnis \"%s\" wird von einem anderen Lauf beschrieben. Vorgang wird abgebrochen."),
                      LogPath(Params.DestPath)));
    } else {
      LogError(Format(Translate("Das Zielverzeichnis \"%s\" liegt in einem Ordner oder enthält einen Ordner, in den gerade ein anderer Lauf schreibt: \"%s\". Vorgang wird abgebrochen."),
                      LogPath(Params.DestPath), LogPath(heldFolder)));
    }
    // clang-format on
    return false;
  }
  if (result == platform::FolderLock::TResult::NotAFile) {
    // clang-format off
    LogError(Format(Translate("Im Zielverzeichnis steht unter dem Namen der Sperrdatei \"%s\" keine gewöhnliche Datei. Vorgang wird abgebrochen."),
                    LogPath(WithTrailingBackslash(Params.DestPath) + platform::FolderLock::LockFileName)));
    // clang-format on
    return false;
  }
  if (!FLock) {
    LogError(Format(Translate("Die Verarbeitung wurde abgebrochen: %s"),
                    Format("Can't create file \"%s\"", WithTrailingBackslash(Params.DestPath) +
                                                           platform::FolderLock::LockFileName)));
    return false;
  }
  // Temporary files of an earlier run that was stopped; with the lock held, no other run can
  // be writing them. A RawData that is a link leads elsewhere and is not searched.
  platform::RemoveStaleTempFiles(Params.DestPath, false);
  const std::string rawData = WithTrailingBackslash(Params.DestPath) + "RawData";
  if (!platform::IsLink(rawData)) platform::RemoveStaleTempFiles(rawData, true);
  return true;
}

std::string ClearRefusal(const std::string& destPath, const std::vector<std::string>& srcFiles) {
  // clang-format off
  const auto isProtected = [] { return Translate("Das Zielverzeichnis \"%s\" ist ein geschützter Ordner und wird nicht geleert."); };
  const auto isLink = [] { return Translate("Das Zielverzeichnis \"%s\" ist eine Verknüpfung und wird nicht geleert."); };
  const auto holdsSources = [] { return Translate("Das Zielverzeichnis \"%s\" enthält Quelldateien und wird nicht geleert."); };
  // clang-format on
  if (destPath.empty()) return isProtected();  // the current folder, whatever it is
  // A link is refused as given: clearing would delete in the folder it points to.
  if (platform::IsLink(destPath)) return isLink();
  // Compared by identity (device and inode), so that neither a relative path, "..", a link
  // above it, a bind mount nor a trailing separator can disguise a protected folder.
  const auto same = [&destPath](const std::string& folder) {
    return !folder.empty() && platform::IsSameFolder(folder, destPath);
  };
  if (same(platform::RootFolder(destPath)) || same(platform::HomeFolder()) ||
      same(platform::ProgramFolder()) || same(DataFolder)) {
    return isProtected();
  }
  // A destination that holds one of the run's journals, directly or below (the command line can
  // name any folder), is left alone: clearing it could delete the only copy before it is read.
  for (const std::string& src : srcFiles) {
    if (platform::IsSameOrInside(src, destPath)) return holdsSources();
  }
  return std::string();
}

std::string TAnalyzerMaster::ClearDestinationFolder() {
  const std::string refusal = ClearRefusal(Params.DestPath, Params.SrcFiles);
  if (!refusal.empty()) return refusal;
  // Removes the files and links directly in the folder and the RawData folder an earlier export
  // left, never following a link. It goes on past what it cannot remove (another folder, a file
  // it may not delete) and says what is left: a silent stop at the first folder kept a whole
  // earlier export beside the new one.
  const std::string folder = WithTrailingBackslash(Params.DestPath);
  const auto entries = platform::ListDir(folder);
  std::vector<std::string> left;
  for (const platform::DirEntry& entry : entries ? *entries : std::vector<platform::DirEntry>()) {
    if (entry.hidden) continue;  // the run's own lock file among them
    const std::string full = folder + entry.name;
    if (entry.isDir) {
      if (entry.name != "RawData" || !DeleteFolderTree(full, true))
        left.push_back(entry.name + "/");
    } else if (!platform::DeleteFile(full)) {
      left.push_back(entry.name);
    }
  }
  if (!entries) left.push_back(".");
  if (left.empty()) return std::string();
  std::string names;
  for (const std::string& name : left) {
    if (!names.empty()) names += ", ";
    for (const char c : name)
      names += c == '%' ? std::string("%%") : std::string(1, c);  // the text is a format still
  }
  // clang-format off
  return Format(Translate("Das Zielverzeichnis \"%%s\" wurde nicht ganz geleert; es bleibt: %s"), names);
  // clang-format on
}

namespace {

std::string ReadCaption(const std::string& fileName) {
  return Format(Translate("Lese Datei \"%s\"."), LogPath(fileName));
}

// While it lives, the warnings and errors written to the session log are kept in `notices`.
class TNoticeCollector {
 public:
  explicit TNoticeCollector(std::vector<TJournalRecord::TNotice>& notices) {
    if (SessionLog == nullptr) return;
    SessionLog->SetNoticeObserver([&notices](bool isError, const std::string& text) {
      notices.push_back({isError, text});
    });
  }
  ~TNoticeCollector() {
    if (SessionLog != nullptr) SessionLog->SetNoticeObserver(nullptr);
  }
  TNoticeCollector(const TNoticeCollector&) = delete;
  TNoticeCollector& operator=(const TNoticeCollector&) = delete;
};

}  // namespace

TAnalyzerMaster::TFileOutcome TAnalyzerMaster::ConvertFile(const TSelectedParams& params,
                                                           const std::string& fileName,
                                                           int index) const {
  TFileOutcome outcome;
  outcome.Started = true;
  try {
    if (!platform::FileExists(fileName) && platform::EntryExists(fileName)) {
      // A FIFO, socket, device or folder under a journal's name: opening it could wait for ever.
      LogError(Format(Translate("Datei \"%s\" ist keine gewöhnliche Datei und wird ausgelassen."),
                      LogPath(fileName)));
      return outcome;
    }
    if (!platform::FileExists(fileName)) {
      LogError(Format(Translate("Datei \"%s\" nicht gefunden."), LogPath(fileName)));
      return outcome;
    }
    LogMsg("");
    LogMsg(ReadCaption(fileName));

    // Checked before anything is copied: a file too large to be a journal (a sparse file can
    // announce 4 GiB in a few KB) would otherwise be copied in full first.
    if (platform::FileSize(fileName).value_or(0) > TJournalRecords::kMaxFileSize) {
      outcome.Failed = true;
      LogError(Format(Translate("Datei \"%s\" ist zu groß für ein Journal und wird ausgelassen."),
                      LogPath(fileName)));
      return outcome;
    }

    // The RawData copy is made first, and the copy is what gets converted: the CSV then comes
    // from exactly the bytes archived beside it, and the source (often a removable card) is read
    // once. When the copy fails, the source itself is converted. Either is read with plain reads,
    // never mapped: a file shortened meanwhile is that file's error, and the run goes on.
    // The folder the analyser writes into (the folder part of its DestFileName).
    const std::string outputFolder = WithTrailingBackslash(Params.DestPath);
    outcome.Began = true;
    const std::string rawData = std::string("RawData") + platform::PathDelim;
    const std::string& rawDataName = FRawDataNames[static_cast<size_t>(index)];
    if (rawDataName != RawDataName(fileName)) {
      // Another source of the run has the usual name, so this copy gets its own.
      LogMsg(Format(Translate("Kopie der Originaldatei: \"%s\" (\"%s\" ist schon vergeben)."),
                    LogPath(rawData + rawDataName), LogPath(rawData + RawDataName(fileName))));
    }
    const std::string target = outputFolder + rawData + rawDataName;
    // The folders below the output folder are made and entered without following a link: a
    // link planted there (RawData, or a folder below it) would lead the copy out of the export.
    // A large copy stops at a cancel within a piece, not at its end.
    const platform::CopyResult copy =
        platform::CopyFileBelow(fileName, Params.DestPath, rawData + rawDataName,
                                [&params] { return params.CancelRequested(); });
    if (copy == platform::CopyResult::Stopped) {
      // Discarded as a journal stopped inside the analyser is: nothing of it stays.
      outcome.Cancelled = true;
      outcome.FailedCopy = rawData + rawDataName;
      outcome.Record.SourcePath = fileName;
      outcome.Record.Failed = true;
      outcome.Record.Discarded = true;
      LogError(Translate("Die Verarbeitung wurde vom Benutzer abgebrochen."));
      LogMsg(Format(Translate("Datei \"%s\" wurde verworfen."), LogPath(fileName)));
      return outcome;
    }
    const bool copied = copy == platform::CopyResult::Copied;
    if (copy == platform::CopyResult::LinkInTheWay) {
      // clang-format off
      LogError(Format(Translate("Die Quelldatei \"%s\" wird nicht nach \"%s\" kopiert: ein Ordner auf dem Weg ist eine Verknüpfung."),
                      LogPath(fileName), LogPath(target)));
      // clang-format on
    } else if (!copied) {
      // The conversion goes on from the source, but the export lacks the original data: an
      // error, so the run's result shows it. Its empty folders go once no file is converted
      // any more (another file's copy may be on its way into them).
      LogError(Format(Translate("Die Quelldatei \"%s\" konnte nicht nach \"%s\" kopiert werden."),
                      LogPath(fileName), LogPath(target)));
    }
    (copied ? outcome.RawDataCopy : outcome.FailedCopy) = rawData + rawDataName;

    TJournalRecord& record = outcome.Record;
    record.SourcePath = fileName;
    record.Failed = true;  // until the analyser says otherwise
    if (copied) {
      record.RawDataPath = "RawData/" + rawDataName;
      if (platform::PathDelim != '/') {
        for (char& c : record.RawDataPath)
          if (c == platform::PathDelim) c = '/';
      }
    }
    try {
      auto analyzer = std::make_unique<TFileAnalyzer>(copied ? target : fileName, index, params);
      outcome.DestFileName = analyzer->DestFileName();
      outcome.ZipFileName = analyzer->ZipFileName();
      outcome.CsvWasThere = platform::FileExists(outcome.DestFileName);
      outcome.ZipWasThere = platform::FileExists(outcome.ZipFileName);
      record.Sha256 = analyzer->SourceSha256();
      // The copy is converted a second time beside this conversion, for the check of the table
      // (the archive, or in extraction mode the CSV) once it is written.
      std::optional<TWrittenTableCheck> tableCheck;
      if (copied) {
        tableCheck.emplace(Params.DestPath, record.RawDataPath, index, params.ReceiptWorkers);
      }
      analyzer->SetReceiptObserver([&record](const TReceiptSummary& receipt) {
        if (receipt.CCNo != 0) AddNumberToRuns(record.NumberRuns, receipt.CCNo);
        const int day = DateOf(receipt.Date);
        ++record.ReceiptsPerDay[day];
        if (!receipt.Written) ++record.SkippedCopies;
        if (receipt.Written && receipt.Rows == 0) {
          ++record.ReceiptsWithoutRows;
          AddNumberToRuns(record.NumbersWithoutRows, receipt.CCNo);
        }
        if (receipt.IsReset) {
          record.Resets.push_back({receipt.Date + receipt.Time, receipt.CCNo, day});
        } else if (day > 0) {
          for (auto r = record.Resets.rbegin(); r != record.Resets.rend() && r->Day <= 0; ++r)
            r->Day = day;
        }
      });
      const int result = analyzer->Execute();
      record.Failed = result != 0;
      record.ModelName = analyzer->ModelName;
      record.Receipts = static_cast<int64_t>(analyzer->ReceiptCount());
      record.SalesReceipts = analyzer->RegRcpts();
      record.Written = analyzer->RcptsWritten();
      record.MinDate = analyzer->Mindate();
      record.MaxDate = analyzer->MaxDate();
      if (result == 0 && !analyzer->Cancelled() && analyzer->RcptsWritten() > 0) {
        record.TableFile =
            ExtractFileName(ExtractMode ? analyzer->DestFileName() : analyzer->ZipFileName());
        if (ExtractMode) record.TableSha256 = analyzer->CsvSha256();
      }
      TNumberFindings numbers = analyzer->Completeness().NumberFindings();
      record.NumbersMissing = std::move(numbers.Missing);
      record.NumbersOutOfOrder = std::move(numbers.OutOfOrder);
      record.NumbersNotCounted = std::move(numbers.NotCounted);
      record.DaysMissing = analyzer->Completeness().MissingDayRanges();
      outcome.Ran = true;
      outcome.Cancelled = analyzer->Cancelled();
      if (outcome.Cancelled) {
        // Logged here, in the journal's own entries, so the log names what was discarded.
        record.Discarded = true;
        LogError(Translate("Die Verarbeitung wurde vom Benutzer abgebrochen."));
        LogMsg(Format(Translate("Datei \"%s\" wurde verworfen."), LogPath(fileName)));
      }
      // Damaged records were skipped: the intact receipts are exported, the file still fails.
      outcome.Failed = !outcome.Cancelled && (result != 0 || analyzer->Damaged());
      outcome.Added = !outcome.Cancelled && result == 0 && analyzer->RcptsWritten() > 0;
      record.Failed = record.Failed || analyzer->Damaged();
      record.RecordAccount = analyzer->AccountText();
      for (const TFileAnalyzer::TDamagedSpan& span : analyzer->DamagedSpans()) {
        record.DamagedSpans.push_back({span.First, span.Last, span.FirstByte, span.EndByte});
      }
      if (outcome.Added) {
        outcome.XMLList = analyzer->XMLList;
        NameTableSource(outcome.XMLList, record.RawDataPath);
      }
      if (outcome.Added && ExtractMode) {
        // Closed under its name by now: read back and checked while the next journals convert,
        // as an archive is. SHA256SUMS keeps the digest of the bytes as they were written.
        if (tableCheck && !params.CancelRequested()) {
          outcome.Checked = tableCheck->CheckJournal(record.TableFile, params.CancelFlag);
        }
      } else if (outcome.Added) {
        // Read back and checked now, while the next journals convert; the end of the run takes
        // the result over when index.xml and the files still agree with it.
        if (tableCheck && !params.CancelRequested()) {
          outcome.Checked = tableCheck->Check(outcome.XMLList, ArchivePassword, params.CancelFlag);
        }
        // Hashed for SHA256SUMS right after it was closed, while it is still in the cache: by the
        // check, which hashes the file before it reads it, or here when no check took a digest.
        if (outcome.Checked && !outcome.Checked->FileSha256.empty()) {
          record.TableSha256 = outcome.Checked->FileSha256;
        } else {
          record.TableSha256 = Sha256OfFile(outcome.ZipFileName).value_or("");
        }
      }
    } catch (const TSourceReadError& e) {
      // Nothing of this file was written; the other files of the run are not affected.
      outcome.Failed = true;
      LogError(Format(Translate("Datei \"%s\" konnte nicht vollständig gelesen werden."),
                      LogPath(e.FileName())));
    }
  } catch (...) {
    outcome.Error = std::current_exception();
  }
  return outcome;
}

void TAnalyzerMaster::TakeOutcome(TFileOutcome& outcome) {
  {
    // A file converted beside others logs into its buffer; its warnings and errors reach the
    // check report as they are replayed.
    TNoticeCollector notices(outcome.Record.Notices);
    outcome.Log.Replay();
  }
  if (outcome.Began) Journals.push_back(outcome.Record);
  // Set before a break-off is raised, so that the front end saves gobdlog.txt beside whatever
  // this file left.
  if (outcome.Began) OutPutDirectory = WithTrailingBackslash(Params.DestPath);
  if (!outcome.FailedCopy.empty()) FFailedCopies.push_back(outcome.FailedCopy);
  if (outcome.Error) std::rethrow_exception(outcome.Error);
  if (!outcome.Ran) {
    if (outcome.Cancelled) {
      FCancelled = true;  // during its RawData copy, which logged it
      FCancelLogged = true;
    } else if (outcome.Failed) {
      FFatalError = true;  // refused or not read to its end
    }
    return;
  }
  if (outcome.Cancelled) {
    FCancelled = true;
    FCancelLogged = true;
    return;
  }
  if (outcome.Failed) FFatalError = true;
  if (outcome.Added) {
    FAnythingAdded = true;
    FFileList.push_back(outcome.DestFileName);
    FFileList.push_back(outcome.ZipFileName);
    AddTableDescription(XMLData, outcome.XMLList);
    if (outcome.Checked) FChecked.push_back(std::move(*outcome.Checked));
  }
}

unsigned JobCap(const TJobBudget& budget) {
  constexpr unsigned kFilesReserved = 16;  // the log, the lock, the standard streams, ...
  constexpr unsigned kFilesPerJob = 8;     // source, copy, CSV, archive and their folders
  // A job's peak resident memory, with room to spare: bench/run measures about 18 MB per job
  // for four 50,000-receipt journals at once and 30 MB for one of 200,000 receipts.
  constexpr uint64_t kMemoryPerJob = uint64_t{64} << 20;
  const unsigned byFiles =
      budget.OpenFiles > kFilesReserved ? (budget.OpenFiles - kFilesReserved) / kFilesPerJob : 1;
  unsigned cap = std::min(budget.Cores, byFiles);
  if (budget.AvailableMemory > 0) {
    cap = static_cast<unsigned>(std::min<uint64_t>(cap, budget.AvailableMemory / kMemoryPerJob));
  }
  return std::max(1u, cap);
}

unsigned TAnalyzerMaster::JobCount() const {
  int jobs = Params.Jobs;
  if (jobs <= 0) jobs = ReadIniInteger(SettingsFileName(), "CONVERT", "Jobs", 0);
  if (jobs <= 0) jobs = static_cast<int>(platform::CoreCount());
  // More journals at once than the machine can run only cost memory and open files: the setting
  // and --jobs are held to the budget, so a large value means fewer workers, never failed files.
  const unsigned cap = JobCap({.Cores = platform::CoreCount(),
                               .OpenFiles = platform::OpenFileLimit(),
                               .AvailableMemory = platform::AvailableMemory()});
  const size_t wanted = std::min<size_t>(static_cast<size_t>(jobs), cap);
  return static_cast<unsigned>(std::min(wanted, Params.SrcFiles.size()));
}

unsigned ReceiptWorkersFor(unsigned cores) {
  // On two cores or fewer the cut, the hand-over and the compressor take turns on the same
  // cores, and a run measured slower with the workers than without.
  return cores > 2 ? cores : 1u;
}

unsigned TAnalyzerMaster::ReceiptWorkerCount(unsigned jobs) const {
  constexpr int kMaxWorkers = 256;
  int workers = static_cast<int>(Params.ReceiptWorkers);
  if (workers <= 0) workers = ReadIniInteger(SettingsFileName(), "CONVERT", "ReceiptWorkers", 0);
  // A number given goes to every journal converted at once; without one, the cores are shared
  // out among them, as the deflate threads are.
  if (workers <= 0) return ReceiptWorkersFor(platform::CoreCount() / std::max(1u, jobs));
  return static_cast<unsigned>(std::min(workers, kMaxWorkers));
}

void TAnalyzerMaster::ConvertSerially() {
  TSelectedParams params;
  params.Assign(Params);
  params.ReceiptWorkers = ReceiptWorkerCount(1);
  for (size_t i = 0; i < Params.SrcFiles.size(); ++i) {
    if (FCancelled || Params.CancelRequested()) {
      FCancelled = true;
      FNotStarted.assign(Params.SrcFiles.begin() + static_cast<std::ptrdiff_t>(i),
                         Params.SrcFiles.end());
      break;
    }
    const std::string& fileName = Params.SrcFiles[i];
    if (MessageProgress) MessageProgress(ReadCaption(fileName), static_cast<int>(i) + 1);
    std::vector<TJournalRecord::TNotice> notices;
    TFileOutcome outcome;
    {
      TNoticeCollector collector(notices);
      outcome = ConvertFile(params, fileName, static_cast<int>(i));
    }
    outcome.Record.Notices.insert(outcome.Record.Notices.begin(), notices.begin(), notices.end());
    if (outcome.Error) {
      FNotStarted.assign(Params.SrcFiles.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                         Params.SrcFiles.end());
    }
    TakeOutcome(outcome);
  }
}

// Up to `jobs` files are converted at once, each on a worker thread that keeps the file's log
// entries; the driver takes the outcomes in file order, so the log, the index and the file list
// come out as in a serial run. The progress names the oldest file not yet taken. The deflate
// threads are shared out among the files in flight.
void TAnalyzerMaster::ConvertInParallel(unsigned jobs) {
  const size_t count = Params.SrcFiles.size();
  std::vector<TFileOutcome> outcomes(count);
  std::vector<char> ready(count, 0);
  std::mutex lock;
  std::condition_variable changed;
  size_t next = 0;       // lock: the next file a worker takes
  bool stopped = false;  // lock: no further file is started (cancel, or a file broke off)

  TSelectedParams params;
  params.Assign(Params);
  params.DeflateThreads = std::max(1u, platform::CoreCount() / jobs);
  params.ReceiptWorkers = ReceiptWorkerCount(jobs);
  auto work = [&] {
    for (;;) {
      size_t i;
      {
        std::lock_guard<std::mutex> guard(lock);
        if (next == count) return;
        i = next++;
        if (stopped || Params.CancelRequested()) {
          ready[i] = 1;  // not started
          changed.notify_all();
          continue;
        }
      }
      TLogBuffer log;
      TFileOutcome outcome;
      {
        TLogCapture capture(log);
        outcome = ConvertFile(params, Params.SrcFiles[i], static_cast<int>(i));
      }
      outcome.Log = std::move(log);
      std::lock_guard<std::mutex> guard(lock);
      if (outcome.Error || outcome.Cancelled) stopped = true;
      outcomes[i] = std::move(outcome);
      ready[i] = 1;
      changed.notify_all();
    }
  };

  std::vector<std::thread> workers;
  auto stopAndJoin = [&] {
    {
      std::lock_guard<std::mutex> guard(lock);
      stopped = true;
    }
    for (std::thread& t : workers)
      t.join();
    workers.clear();
  };
  for (unsigned j = 0; j < jobs; ++j) {
    try {
      workers.push_back(platform::StartThread(work));
    } catch (const std::system_error&) {
      break;  // fewer workers still convert every file
    }
  }
  if (workers.empty()) {
    ConvertSerially();
    return;
  }
  size_t taking = 0;
  try {
    for (size_t i = 0; i < count; ++i) {
      taking = i;
      std::unique_lock<std::mutex> guard(lock);
      // A file not started because of a cancel gets no progress, as in a serial run.
      if (MessageProgress && (!ready[i] || outcomes[i].Started)) {
        guard.unlock();
        MessageProgress(ReadCaption(Params.SrcFiles[i]), static_cast<int>(i) + 1);
        guard.lock();
      }
      changed.wait(guard, [&] { return ready[i] != 0; });
      guard.unlock();
      if (outcomes[i].Started) {
        TakeOutcome(outcomes[i]);
      } else {
        FCancelled = true;  // its turn came after the cancel
        FNotStarted.push_back(Params.SrcFiles[i]);
      }
      outcomes[i] = TFileOutcome();
    }
  } catch (...) {
    // A file broke off the run: the files after it are not taken, as a serial run would not
    // have converted them, and what they wrote meanwhile goes again, so the folder holds what
    // a serial run leaves.
    stopAndJoin();
    for (size_t j = taking + 1; j < count; ++j) {
      RemoveOutputsOf(outcomes[j]);
      FNotStarted.push_back(Params.SrcFiles[j]);
    }
    throw;
  }
  stopAndJoin();
}

void TAnalyzerMaster::RemoveOutputsOf(const TFileOutcome& outcome) {
  std::vector<std::string> files;
  if (outcome.Added) {
    files = {outcome.DestFileName, outcome.ZipFileName};
  } else if (outcome.Began) {
    // A file that failed after its CSV was saved (its archive, say) keeps that CSV, as a failed
    // file does; after a break-off it goes too, unless it is an earlier run's file.
    if (!outcome.CsvWasThere) files.push_back(outcome.DestFileName);
    if (!outcome.ZipWasThere) files.push_back(outcome.ZipFileName);
  }
  if (!outcome.RawDataCopy.empty()) {
    files.push_back(WithTrailingBackslash(Params.DestPath) + outcome.RawDataCopy);
  }
  for (const std::string& file : files) {
    if (file.empty() || !platform::FileExists(file) || !platform::DeleteFile(file)) continue;
    LogMsg(Format(Translate("Nach dem Abbruch entfernt: \"%s\""), LogPath(file)));
  }
  // A serial run would not have made its CSV either.
  if (FCsvCopies && !outcome.DestFileName.empty())
    FCsvCopies->Remove(ExtractFileName(outcome.DestFileName));
  // Its RawData folders go with it when nothing else is in them.
  if (!outcome.RawDataCopy.empty()) FFailedCopies.push_back(outcome.RawDataCopy);
}

void TAnalyzerMaster::NameJournalSources() const {
  std::vector<std::string> lines;
  for (const TJournalRecord& j : Journals) {
    if (!j.TableFile.empty() && !j.RawDataPath.empty()) {
      lines.push_back(MarkerSourceLine(j.TableFile, UseHexItemCodes, j.RawDataPath));
    }
  }
  const std::string destDir = WithTrailingBackslash(Params.DestPath);
  if (!WriteExportMarker(destDir, lines)) {
    throw std::runtime_error(
        WriteFailureText(destDir + ExportMarkerFileName, platform::EntryError::Other));
  }
}

void TAnalyzerMaster::RemoveFoldersOfFailedCopies() {
  // Up from the copy's folder, never through a link; a folder that is not empty stays.
  for (const std::string& copy : FFailedCopies)
    platform::RemoveEmptyFoldersBelow(Params.DestPath, copy);
  FFailedCopies.clear();
}

int TAnalyzerMaster::Execute() {
  if (Params.SrcFiles.empty()) {
    LogWarning(Translate("Keine Dateien selektiert. Vorhang wird ausgelassen."));
    return -1;
  }
  FFatalError = false;
  FCancelled = false;
  FCancelLogged = false;
  FBrokenOff = false;
  FNotStarted.clear();
  FAnythingAdded = false;
  // Nothing is written, not even cleared, before the run holds its folder.
  if (!LockOutputFolder()) {
    FFatalError = true;
    return 0;
  }

  const std::string destKept = ClearDestDir ? ClearDestinationFolder() : std::string();
  // The archived CSVs' plain copies go to the data folder, never into the export.
  FCsvCopies.reset();
  if (!ExtractMode) FCsvCopies = TCsvCopies::Create(DataFolder);
  Params.CsvCopyFolder = FCsvCopies ? FCsvCopies->Folder() : std::string();

  // Marked as an export before anything of it is written, so that even a run that breaks off
  // leaves a folder the journal search passes by.
  // An earlier export's marker stays as it is (its SHA256SUMS covers it).
  const std::string marker = WithTrailingBackslash(Params.DestPath) + ExportMarkerFileName;
  FMarkerIsNew = !Params.DestPath.empty() && !platform::FileExists(marker);
  if (FMarkerIsNew && !WriteExportMarker(WithTrailingBackslash(Params.DestPath))) {
    LogError(
        Format(Translate("Die Datei \"%s\" konnte nicht geschrieben werden."), LogPath(marker)));
    FFatalError = true;
    return 0;
  }

  try {
    BeginDataSet(XMLData);
    FFileList.clear();
    FChecked.clear();
    Journals.clear();
    LogMsg(Translate("Starte Verarbeitung der selektierten Dateien"));
    LogMsg(Format(Translate("Die Dateien werden im Zielverzeichnis \"%s\" gespeichert"),
                  LogPath(Params.DestPath)));
    DropRepeatedSources(Params.SrcFiles);
    FRawDataNames = RawDataNamesOfPresentFiles(Params.SrcFiles);
    // The password goes into the archives as its Windows-1252 bytes: whoever types it in a
    // UTF-8 terminal or editor gets other bytes for such letters, and the archive stays shut.
    if (!ExtractMode && std::any_of(ArchivePassword.begin(), ArchivePassword.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
      LogWarning(Translate(
          "Archivpasswort mit Nicht-ASCII-Zeichen: beim Öffnen in Windows-1252 eingeben."));
    }
    if (!destKept.empty()) LogWarning(Format(destKept, LogPath(Params.DestPath)));
    FFailedCopies.clear();
    const unsigned jobs = JobCount();
    try {
      if (jobs > 1) {
        ConvertInParallel(jobs);
      } else {
        ConvertSerially();
      }
    } catch (...) {
      RemoveFoldersOfFailedCopies();
      throw;
    }
    RemoveFoldersOfFailedCopies();
    // The finished files still get their index, so the folder is consistent as it stands.
    // A cancel between two journals has no journal of its own to be logged with.
    if (FCancelled && !FCancelLogged) {
      LogError(Translate("Die Verarbeitung wurde vom Benutzer abgebrochen."));
    }
    if (ExtractMode && FAnythingAdded) NameJournalSources();
    FinishDataSet(XMLData, Params.DestPath, FAnythingAdded);
  } catch (const std::exception& e) {
    FFatalError = true;
    FBrokenOff = true;
    // Without this entry the run would end looking complete while files and index.xml are
    // missing; the log itself may be what failed, so its own failure is swallowed here.
    try {
      LogError(Format(Translate("Die Verarbeitung wurde abgebrochen: %s"), std::string(e.what())));
    } catch (...) {
    }
  } catch (...) {
    FFatalError = true;
    FBrokenOff = true;
  }
  // A run that analysed no file leaves nothing of its own, its marker neither.
  if (OutPutDirectory.empty() && FMarkerIsNew) platform::DeleteFile(marker);
  return 0;
}

}  // namespace jornavo
