// UnitExportExtract -- decrypts every archive of an export into plain CSVs for an audit tool.
#include "verify/UnitExportExtract.h"

#include "app/UnitExportFiles.h"
#include "app/UnitTranslate.h"
#include "platform/Platform.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"
#include "verify/UnitArchiveRead.h"
#include "verify/UnitChecksumList.h"
#include "verify/UnitExportIndex.h"
#include "verify/UnitPublishedDtd.h"
#include "verify/UnitTableRederive.h"

namespace jornavo {

namespace {

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string::npos;
}

bool WriteTable(const std::string& from, const std::string& to, const TIndexTable& table,
                const std::string& password, TExtractResult& result) {
  const std::string url = Utf8ToCp1252(table.Url);
  const std::string archive = ArchiveNameOf(table.Url);
  const auto out = platform::OutputFile::Create(to + table.Url);
  if (!out) {
    result.Messages.push_back(Format(Translate("%s: kann nicht geschrieben werden"), url));
    return false;
  }
  bool written = true;
  const auto write = [&](std::string_view bytes) {
    written = out->Write(bytes) && written;
    return written;
  };
  platform::HandedKind kind;
  if (platform::EntryExists(from + archive)) {
    const TArchiveReadResult read = ReadArchiveEntry(from, archive, table.Url, password, write);
    if (read.Problem != TArchiveProblem::None) {
      result.Messages.push_back(Utf8ToCp1252(archive) + ": " + ArchiveProblemText(read));
      return false;  // the unclosed file is removed
    }
  } else if (const auto file = platform::HandedFile::Open(from, table.Url, kind)) {
    written = file->ReadChunks(write) && written;
  } else {
    result.Messages.push_back(Format(Translate("%s: die Datei der Tabelle fehlt"), url));
    return false;
  }
  if (!written || !out->Close()) {
    result.Messages.push_back(Format(Translate("%s: kann nicht geschrieben werden"), url));
    return false;
  }
  return true;
}

// Copies the export's file `rel` (read through no link) to the same place below `to`; true when
// it is not there to copy or was copied.
bool CopyHanded(const std::string& from, const std::string& to, const std::string& rel,
                std::vector<std::string>& written, TExtractResult& result) {
  platform::HandedKind kind;
  const auto file = platform::HandedFile::Open(from, rel, kind);
  if (!file) return true;
  const std::string target = ExportFilePath(to, rel);
  ForceFolders(ExtractFilePath(target));
  const auto out = platform::OutputFile::Create(target);
  bool copied = out != nullptr;
  if (out) {
    copied = file->ReadChunks([&](std::string_view bytes) {
      copied = out->Write(bytes);
      return copied;
    }) && copied &&
             out->Close();
  }
  if (copied) {
    written.push_back(rel);
  } else {
    result.Messages.push_back(Format(Translate("%s: kann nicht geschrieben werden"), rel));
  }
  return copied;
}

// The target is usable: not the export or inside it, and empty unless `force`.
bool CheckTarget(const std::string& from, const std::string& to, bool force,
                 TExtractResult& result) {
  // By identity: a link or bind mount of the export is the export.
  if (to.rfind(from, 0) == 0 || platform::IsSameOrInside(to, from)) {
    // clang-format off
    result.Messages.push_back(Translate("Der Zielordner ist der Exportordner oder liegt darin; der Export bleibt unverändert."));
    // clang-format on
    return false;
  }
  if (platform::DirectoryExists(to)) {
    const auto entries = platform::ListDir(to);
    if (!entries) {
      result.Messages.push_back(Format(Translate("Der Ordner \"%s\" lässt sich nicht lesen"), to));
      return false;
    }
    if (!entries->empty() && !force) {
      result.Messages.push_back(Format(
          Translate("Der Ordner \"%s\" ist nicht leer (--force schreibt trotzdem hinein)"), to));
      return false;
    }
  }
  return true;
}

}  // namespace

TExtractResult ExtractExport(const std::string& exportDir, const std::string& toDir,
                             const std::string& password, bool force, unsigned receiptWorkers) {
  TExtractResult result;
  const std::string from = WithTrailingBackslash(platform::ExpandFileName(exportDir));
  const std::string to = WithTrailingBackslash(platform::ExpandFileName(toDir));
  if (!CheckTarget(from, to, force, result)) return result;

  TVerifyOptions options;
  options.ReceiptWorkers = receiptWorkers;
  result.Verification = VerifyExport(from, password, options);
  const bool sound = result.Verification.Findings.Clean();
  if (!sound && !force) {
    // clang-format off
    result.Messages.push_back(Translate("Der Export hat Befunde; es wird nichts entpackt (--force entpackt, was lesbar ist, ohne SHA256SUMS)."));
    // clang-format on
    return result;
  }
  TExportIndex index;
  std::vector<std::string> problems;
  if (!ReadExportIndex(from, index, problems) || index.Tables.empty()) {
    result.Messages.push_back(Translate("index.xml fehlt oder ist nicht lesbar"));
    for (const std::string& p : problems)
      result.Messages.push_back("index.xml: " + Utf8ToCp1252(p));
    return result;
  }
  ForceFolders(to);
  if (!platform::DirectoryExists(to)) {
    result.Messages.push_back(Format(Translate("Der Ordner \"%s\" lässt sich nicht anlegen"), to));
    return result;
  }

  bool ok = true;
  std::vector<std::string> written;
  for (const TIndexTable& table : index.Tables) {
    if (!IsPlainFileName(table.Url)) {
      result.Messages.push_back(Format(Translate("index.xml: \"%s\" ist kein einfacher Dateiname"),
                                       Utf8ToCp1252(table.Url)));
      ok = false;
      continue;
    }
    if (WriteTable(from, to, table, password, result)) {
      ++result.TablesWritten;
      written.push_back(table.Url);
    } else {
      ok = false;
    }
    // The table's source goes along, so the extracted folder is re-derived as the export is.
    const std::string source = TableRawDataPath(table);
    if (!source.empty() && !CopyHanded(from, to, source, written, result)) ok = false;
  }
  // The run's check report and log go along: they state what the re-derivation is compared
  // with.
  for (const char* name : {"pruefprotokoll.html", "gobdlog.txt"}) {
    if (!CopyHanded(from, to, name, written, result)) ok = false;
  }
  // index.xml as the export has it (read through no link), and the published DTD it is valid
  // under: the program's own copy, whatever the export brought along.
  platform::HandedKind kind;
  const auto indexFile = platform::HandedFile::Open(from, "index.xml", kind);
  const auto indexBytes = indexFile ? indexFile->ReadAll(kMaxIndexBytes) : std::nullopt;
  for (const auto& [name, bytes] :
       {std::pair<std::string, std::optional<std::string>>{"index.xml", indexBytes},
        {DtdFileName, std::string(PublishedDtdBytes())}}) {
    if (bytes && platform::WriteWholeFile(to + name, *bytes)) {
      written.push_back(name);
    } else {
      result.Messages.push_back(Format(Translate("%s: kann nicht geschrieben werden"), name));
      ok = false;
    }
  }
  if (!sound) {
    // A list left by an earlier extraction into this folder would vouch for these files.
    platform::DeleteFile(to + ChecksumFileName);
    // clang-format off
    result.Messages.push_back(Translate("Mit --force entpackt, obwohl der Export Befunde hat; kein SHA256SUMS geschrieben."));
    // clang-format on
    return result;  // Ok stays false: the export is not sound
  }
  std::map<std::string, std::string> digests;
  if (!WriteChecksums(to, written, digests)) {
    result.Messages.push_back(
        Format(Translate("%s: kann nicht geschrieben werden"), std::string(ChecksumFileName)));
    ok = false;
  }
  result.Ok = ok;
  return result;
}

}  // namespace jornavo
