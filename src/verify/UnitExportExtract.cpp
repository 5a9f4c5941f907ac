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
#include "verify/UnitTableRederive.h"

namespace jornavo {

namespace {

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string::npos;
}

std::string ArchiveNameOf(const std::string& url) {
  const size_t dot = url.rfind('.');
  return (dot == std::string::npos ? url : url.substr(0, dot)) + ".dtu";
}

bool WriteTable(const std::string& from, const std::string& to, const TIndexTable& table,
                const std::string& password, TExtractResult& result) {
  const std::string url = Utf8ToCp1252(table.Url);
  const std::string archive = from + ArchiveNameOf(table.Url);
  const auto out = platform::OutputFile::Create(to + table.Url);
  if (!out) {
    result.Messages.push_back(Format(Translate("%s: kann nicht geschrieben werden"), url));
    return false;
  }
  bool written = true;
  if (platform::FileExists(archive)) {
    const TArchiveReadResult read =
        ReadArchiveEntry(archive, table.Url, password,
                         [&](std::string_view bytes) { written = out->Write(bytes) && written; });
    if (read.Problem != TArchiveProblem::None) {
      result.Messages.push_back(ExtractFileName(archive) + ": " + ArchiveProblemText(read));
      return false;  // the unclosed file is removed
    }
  } else if (platform::FileExists(from + table.Url)) {
    written = platform::ReadFileChunks(
                  from + table.Url,
                  [&](std::string_view bytes) { written = out->Write(bytes) && written; }) &&
              written;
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

}  // namespace

TExtractResult ExtractExport(const std::string& exportDir, const std::string& toDir,
                             const std::string& password, bool force) {
  TExtractResult result;
  const std::string from = WithTrailingBackslash(platform::ExpandFileName(exportDir));
  const std::string to = WithTrailingBackslash(platform::ExpandFileName(toDir));
  // By identity: a link or bind mount of the export is the export.
  if (to.rfind(from, 0) == 0 || platform::IsSameOrInside(to, from)) {
    // clang-format off
    result.Messages.push_back(Translate("Der Zielordner ist der Exportordner oder liegt darin; der Export bleibt unverändert."));
    // clang-format on
    return result;
  }
  if (platform::DirectoryExists(to)) {
    const auto entries = platform::ListDir(to);
    if (!entries) {
      result.Messages.push_back(Format(Translate("Der Ordner \"%s\" lässt sich nicht lesen"), to));
      return result;
    }
    if (!entries->empty() && !force) {
      result.Messages.push_back(Format(
          Translate("Der Ordner \"%s\" ist nicht leer (--force schreibt trotzdem hinein)"), to));
      return result;
    }
  }

  TExportIndex index;
  std::vector<std::string> problems;
  if (!ReadExportIndex(from + "index.xml", index, problems) || index.Tables.empty()) {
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
    if (!source.empty() && platform::FileExists(ExportFilePath(from, source))) {
      const std::string target = ExportFilePath(to, source);
      ForceFolders(ExtractFilePath(target));
      if (platform::CopyFile(ExportFilePath(from, source), target)) {
        written.push_back(source);
      } else {
        result.Messages.push_back(Format(Translate("%s: kann nicht geschrieben werden"), source));
        ok = false;
      }
    }
  }
  for (const char* name : {"index.xml", DtdFileName}) {
    if (platform::FileExists(from + name) && platform::CopyFile(from + name, to + name)) {
      written.push_back(name);
    } else if (platform::FileExists(from + name)) {
      result.Messages.push_back(Format(Translate("%s: kann nicht geschrieben werden"), name));
      ok = false;
    }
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
