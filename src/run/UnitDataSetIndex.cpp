// UnitDataSetIndex -- index.xml of a run and its companion files.
#include "run/UnitDataSetIndex.h"

#include <stdexcept>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "platform/Platform.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

// The earlier file stays until the new one is complete and flushed and replaces it.
void WriteFileReplacing(const std::string& path, const std::string& bytes) {
  // The bool tells no reason for a failure, hence the general EntryError::Other in the text.
  // Throwing rather than returning it lets a failed index.xml or readme.txt end FinishDataSet on
  // the spot.
  if (!platform::WriteWholeFile(path, bytes)) {
    throw std::runtime_error(WriteFailureText(path, platform::EntryError::Other));
  }
}

// False stands for both a source that is not there and a copy that failed. `name` is appended to
// `destDir` directly, so `destDir` must already end with the separator.
bool CopyFromProgramFolder(const char* name, const std::string& destDir) {
  const std::string source = WithTrailingBackslash(platform::ProgramFolder()) + name;
  if (!platform::FileExists(source)) return false;
  return platform::CopyFile(source, destDir + name);
}

}  // namespace

// Leaves DataSet and Media open: the table descriptions go in next, and CloseDataSet supplies the
// two end tags.
void BeginDataSet(std::vector<std::string>& XMLData) {
  XMLData.clear();
  XMLData.push_back("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  // HoldsOwnIndexXml searches for exactly this text and for the supplier's Name element below. If
  // either changes here alone, an export known only by its index.xml is no longer recognised.
  XMLData.push_back("<!DOCTYPE DataSet SYSTEM \"gdpdu-01-09-2004.dtd\">");
  XMLData.push_back("<DataSet>");
  XMLData.push_back("   <Version>1.0</Version>");
  XMLData.push_back("   <DataSupplier>");
  // Both constants go in unescaped, so they must stay free of characters such as & and <.
  XMLData.push_back(Format("       <Name>%s</Name>", SupplierName));
  XMLData.push_back(Format("       <Location>%s</Location>", SupplierLocation));
  // Depends on the interface language, so it cannot serve to recognise an own index.xml.
  XMLData.push_back(
      Format("       <Comment>%s</Comment>", Translate("Datentraegerueberlassung nach GDPdU")));
  XMLData.push_back("   </DataSupplier>");
  XMLData.push_back("   <Media>");
  XMLData.push_back("     <Name>Disk 1</Name>");
}

// Call between BeginDataSet and CloseDataSet, so that the table lands inside Media; nothing here
// checks the order.
void AddTableDescription(std::vector<std::string>& XMLData,
                         const std::vector<std::string>& XMLList) {
  XMLData.insert(XMLData.end(), XMLList.begin(), XMLList.end());
}

void CloseDataSet(std::vector<std::string>& XMLData) {
  XMLData.push_back("   </Media>");
  XMLData.push_back(" </DataSet>");
}

std::string IndexXmlBytes(const std::vector<std::string>& XMLData) {
  // The lines are Windows-1252 already (the engine's text form), so the reduction to that
  // character set happened where each text entered the engine.
  std::string text;
  for (const std::string& line : XMLData) {
    text += line;
    text += "\r\n";
  }
  // Converts the joined text in one go; CR and LF are the same bytes in both encodings. The lines
  // "A" and "B" give "A", CR LF, "B", CR LF, CR LF; an empty list gives a lone CR LF.
  return Cp1252ToUtf8(text) + "\r\n";
}

std::string ReadmeText(bool withExtractor) {
  const std::string rule(88, '-');
  std::vector<std::string> lines{
      Translate("Datenträgerüberlassung"), rule,
      Translate("Bitte starten Sie die Anwendung XTROVO.EXE, um die komprimierten"),
      Translate("und verschlüsselten Daten zu extrahieren.")};
  if (!withExtractor) {
    // Without the program the auditor still has to open the archives with what he has.
    lines.push_back(std::string());
    lines.push_back(
        Translate("XTROVO.EXE liegt diesen Daten nicht bei. Die .dtu-Dateien sind ZIP-Archive"));
    lines.push_back(
        Translate("mit AES-256-Verschlüsselung, die gängige Archivprogramme (z. B. 7-Zip) mit"));
    lines.push_back(Translate("dem getrennt übergebenen Passwort öffnen."));
  }
  // Added after the optional paragraph, so that the rule closes the text in both forms.
  lines.push_back(rule);
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  // Stays in Windows-1252: WriteReadme writes these bytes as they are, unlike index.xml, which is
  // converted to UTF-8.
  return text;
}

bool HoldsOwnIndexXml(const std::string& folder) {
  const std::string path = WithTrailingBackslash(folder) + "index.xml";
  if (!platform::FileExists(path)) return false;
  // The search runs over the UTF-8 bytes on disk with unconverted text. That matches as long as
  // the DOCTYPE line and SupplierName are plain ASCII. An unreadable file counts as not our own.
  const auto bytes = platform::ReadWholeFile(path);
  // Its opening lines, as BeginDataSet writes them, name the DTD and this supplier.
  return bytes &&
         bytes->find("<!DOCTYPE DataSet SYSTEM \"gdpdu-01-09-2004.dtd\">") != std::string::npos &&
         bytes->find(Format("<Name>%s</Name>", SupplierName)) != std::string::npos;
}

bool WriteExportMarker(const std::string& destDir, const std::vector<std::string>& sourceLines) {
  // clang-format off
  const std::string note = Translate("Dieser Ordner ist eine Ausgabe dieses Programms. Die Suche nach Journaldateien übergeht ihn, damit seine RawData-Kopien nicht als Journale einer Karte gelesen werden.");
  // clang-format on
  std::string text = std::string(ExportMarkerSignature) + "\r\n" + note + "\r\n";
  // The source lines follow the signature and the note, since IsOwnExport expects the signature at
  // the very start.
  for (const std::string& line : sourceLines)
    text += line + "\r\n";
  return platform::WriteWholeFile(destDir + ExportMarkerFileName, text);
}

bool IsOwnExport(const std::string& folder) {
  const std::string marker = WithTrailingBackslash(folder) + ExportMarkerFileName;
  if (platform::FileExists(marker)) {
    const auto bytes = platform::ReadWholeFile(marker);
    // rfind with position 0 tests the start of the file only. The CR LF belongs to the match, so a
    // first line that merely begins with the signature does not count. A marker that fails here
    // still leaves the index.xml test below.
    if (bytes && bytes->rfind(std::string(ExportMarkerSignature) + "\r\n", 0) == 0) return true;
  }
  return HoldsOwnIndexXml(folder);
}

void WriteIndexXml(const std::vector<std::string>& XMLData, const std::string& destDir) {
  WriteFileReplacing(destDir + "index.xml", IndexXmlBytes(XMLData));
}

void WriteReadme(const std::string& destDir, bool withExtractor) {
  WriteFileReplacing(destDir + "readme.txt", ReadmeText(withExtractor));
}

bool CopyDtdFile(const std::string& destDir) {
  return CopyFromProgramFolder(DtdFileName, destDir);
}

bool CopyExtractor(const std::string& destDir) {
  return CopyFromProgramFolder(ExtractorFileName, destDir);
}

void FinishDataSet(std::vector<std::string>& XMLData, const std::string& DestPath,
                   bool AnythingAdded) {
  // Returns before CloseDataSet, so `XMLData` then stays open as it was.
  if (ExtractMode || !AnythingAdded) return;
  // Changes the caller's list: a second call without a new BeginDataSet would add the end tags
  // twice.
  CloseDataSet(XMLData);
  const std::string destDir = WithTrailingBackslash(DestPath);
  WriteIndexXml(XMLData, destDir);
  CopyDtdFile(destDir);
  // The extraction program is optional: it is in the export when the program folder has it (or
  // an earlier run left it there).
  const std::string extractor =
      WithTrailingBackslash(platform::ProgramFolder()) + ExtractorFileName;
  WriteReadme(destDir,
              platform::FileExists(extractor) || platform::FileExists(destDir + ExtractorFileName));
  CopyExtractor(destDir);
}

}  // namespace jornavo
