// UnitAnalyzerMaster -- the run driver: converts every selected journal file of one run.
#include "run/UnitAnalyzerMaster.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "analyzer/UnitFileAnalyzer.h"
#include "analyzer/UnitJournalRecords.h"
#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "run/UnitDataSetIndex.h"
#include "run/UnitLogPath.h"
#include "run/UnitRawDataNames.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"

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

bool HasCsvExtension(const std::string& path) {
  const std::string name = ExtractFileName(path);
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && LowerCase(name.substr(dot)) == ".csv";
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

TAnalyzerMaster::~TAnalyzerMaster() {
  try {
    DeleteArchivedCsvFiles();
  } catch (...) {
    // A destructor must not throw; a CSV that could not be removed simply stays.
  }
}

void TAnalyzerMaster::DeleteArchivedCsvFiles() {
  // After a failure every CSV stays, so nothing that may be the only copy of a journal is lost.
  if (ExtractMode || FFatalError) return;
  for (const std::string& file : FFileList) {
    if (HasCsvExtension(file) && platform::FileExists(file)) platform::DeleteFile(file);
  }
}

bool TAnalyzerMaster::ClearDestinationFolder() {
  // Compared in absolute form, so that a relative destination cannot name the program folder
  // in disguise.
  const std::string dest =
      LowerCase(WithTrailingBackslash(platform::ExpandFileName(Params.DestPath)));
  const std::string program =
      LowerCase(WithTrailingBackslash(platform::ExpandFileName(platform::ProgramFolder())));
  if (Params.DestPath.empty() || dest == program) return true;
  // A destination that holds one of the run's journals (the command line can name any folder)
  // is left alone: clearing it would delete the only copy before it is read.
  for (const std::string& src : Params.SrcFiles) {
    if (LowerCase(ExtractFilePath(platform::ExpandFileName(src))) == dest) return false;
  }
  DeleteFilesInFolder(Params.DestPath);
  return true;
}

void TAnalyzerMaster::ProcessFile(const std::string& fileName, int index) {
  const std::string caption = Format(Translate("Lese Datei \"%s\"."), LogPath(fileName));
  if (MessageProgress) MessageProgress(caption, index + 1);

  if (!platform::FileExists(fileName)) {
    LogError(Format(Translate("Datei \"%s\" nicht gefunden."), LogPath(fileName)));
    return;
  }
  LogMsg("");
  LogMsg(caption);

  // Checked before anything is copied: a file too large to be a journal (a sparse file can
  // announce 4 GiB in a few KB) would otherwise be copied in full first.
  if (platform::FileSize(fileName).value_or(0) > TJournalRecords::kMaxFileSize) {
    FFatalError = true;
    LogError(Format(Translate("Datei \"%s\" ist zu groß für ein Journal und wird ausgelassen."),
                    LogPath(fileName)));
    return;
  }

  // The RawData copy is made first, and the copy is what gets converted: the CSV then comes from
  // exactly the bytes archived beside it, and the source (often a removable card) is read once.
  // When the copy fails, the source itself is converted. Either is read with plain reads, never
  // mapped: a file shortened meanwhile is that file's error, and the run goes on.
  // The folder the analyser writes into (the folder part of its DestFileName).
  const std::string outputFolder = WithTrailingBackslash(Params.DestPath);
  const std::string rawData = std::string("RawData") + platform::PathDelim;
  const std::string& rawDataName = FRawDataNames[static_cast<size_t>(index)];
  if (rawDataName != RawDataName(fileName)) {
    // Another source of the run has the usual name, so this copy gets its own.
    LogMsg(Format(Translate("Kopie der Originaldatei: \"%s\" (\"%s\" ist schon vergeben)."),
                  LogPath(rawData + rawDataName), LogPath(rawData + RawDataName(fileName))));
  }
  const std::string target = outputFolder + rawData + rawDataName;
  const bool folderExisted = outputFolder.empty() || platform::DirectoryExists(outputFolder);
  ForceFolders(ExtractFilePath(target));
  const bool copied = platform::CopyFile(fileName, target);  // a failed copy does not fail the run
  // Leave no empty folders behind for a copy that failed; the analyser makes what it needs.
  if (!copied && !folderExisted) DeleteFolderTree(outputFolder, true);

  try {
    auto analyzer = std::make_unique<TFileAnalyzer>(copied ? target : fileName, index, Params);
    const int result = analyzer->Execute();
    const std::string destFileName = analyzer->DestFileName();
    OutPutDirectory = ExtractFilePath(destFileName);

    if (analyzer->Cancelled()) {
      FCancelled = true;
    } else if (result != 0) {
      FFatalError = true;
    } else if (analyzer->RcptsWritten() > 0) {
      FAnythingAdded = true;
      FFileList.push_back(destFileName);
      FFileList.push_back(analyzer->ZipFileName());
      AddTableDescription(XMLData, analyzer->XMLList);
    }
  } catch (const TSourceReadError& e) {
    // Nothing of this file was written; the other files of the run are not affected.
    FFatalError = true;
    LogError(Format(Translate("Datei \"%s\" konnte nicht vollständig gelesen werden."),
                    LogPath(e.FileName())));
  }
}

int TAnalyzerMaster::Execute() {
  if (Params.SrcFiles.empty()) {
    LogWarning(Translate("Keine Dateien selektiert. Vorhang wird ausgelassen."));
    return -1;
  }
  FFatalError = false;
  FCancelled = false;
  FAnythingAdded = false;

  const bool destKept = ClearDestDir && !ClearDestinationFolder();

  try {
    BeginDataSet(XMLData);
    FFileList.clear();
    FRawDataNames = RawDataNamesOfPresentFiles(Params.SrcFiles);
    LogMsg(Translate("Starte Verarbeitung der selektierten Dateien"));
    LogMsg(Format(Translate("Die Dateien werden im Zielverzeichnis \"%s\" gespeichert"),
                  LogPath(Params.DestPath)));
    // The password goes into the archives as its Windows-1252 bytes: whoever types it in a
    // UTF-8 terminal or editor gets other bytes for such letters, and the archive stays shut.
    if (!ExtractMode && std::any_of(ArchivePassword.begin(), ArchivePassword.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
      LogWarning(Translate(
          "Archivpasswort mit Nicht-ASCII-Zeichen: beim Öffnen in Windows-1252 eingeben."));
    }
    if (destKept) {
      LogWarning(Format(
          Translate("Das Zielverzeichnis \"%s\" enthält Quelldateien und wird nicht geleert."),
          LogPath(Params.DestPath)));
    }
    for (size_t i = 0; i < Params.SrcFiles.size() && !FCancelled; ++i) {
      if (Params.CancelRequested()) {
        FCancelled = true;
        break;
      }
      ProcessFile(Params.SrcFiles[i], static_cast<int>(i));
    }
    // The finished files still get their index, so the folder is consistent as it stands.
    if (FCancelled) LogError(Translate("Die Verarbeitung wurde vom Benutzer abgebrochen."));
    FinishDataSet(XMLData, Params.DestPath, FAnythingAdded);
  } catch (const std::exception& e) {
    FFatalError = true;
    // Without this entry the run would end looking complete while files and index.xml are
    // missing; the log itself may be what failed, so its own failure is swallowed here.
    try {
      LogError(Format(Translate("Die Verarbeitung wurde abgebrochen: %s"), std::string(e.what())));
    } catch (...) {
    }
  } catch (...) {
    FFatalError = true;
  }
  return 0;
}

}  // namespace jornavo
