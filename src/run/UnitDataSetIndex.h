// UnitDataSetIndex -- index.xml of a run (opening lines, tables, closing lines, byte form) and
// its companion files: the DTD, readme.txt and the extraction program.
#pragma once

#include <string>
#include <vector>

#include "app/UnitExportFiles.h"

namespace jornavo {

// The supplier's postal address of the DataSupplier element; a fixed text.
inline constexpr const char* SupplierName = "Brakvel GmbH";
inline constexpr const char* SupplierLocation = "Postfach 10 20 30, 12345 Musterstadt";
inline constexpr const char* ExtractorFileName = "Xtrovo.exe";

// Clears `XMLData` and adds the eleven opening lines (declaration to "<Name>Disk 1</Name>").
void BeginDataSet(std::vector<std::string>& XMLData);
// Appends one table description (the analyser's XMLList) as it stands.
void AddTableDescription(std::vector<std::string>& XMLData,
                         const std::vector<std::string>& XMLList);
// Adds "   </Media>" and " </DataSet>".
void CloseDataSet(std::vector<std::string>& XMLData);

// The file bytes of index.xml: every line + CR LF, taken as Windows-1252 and written as UTF-8
// (the five undefined bytes as U+0081 ...), then one more CR LF. No byte-order mark.
std::string IndexXmlBytes(const std::vector<std::string>& XMLData);
// The CR LF lines of readme.txt, Windows-1252, in the interface language. Without the
// extraction program a paragraph says how else to open the archives.
std::string ReadmeText(bool withExtractor);

// The end of a run: unless ExtractMode is on or nothing was added, closes `XMLData` and writes
// index.xml and readme.txt into `DestPath` (replacing earlier ones) and copies the DTD and the
// extraction program from the program folder when they are there (failed copies are ignored).
// A failure to write index.xml or readme.txt raises std::runtime_error; the steps after it are
// then not done. A file is never left half-written under its final name.
void FinishDataSet(std::vector<std::string>& XMLData, const std::string& DestPath,
                   bool AnythingAdded);

// The single steps, `destDir` ending with the path separator.
void WriteIndexXml(const std::vector<std::string>& XMLData, const std::string& destDir);
// True when `folder` holds an index.xml this program wrote (an export of an earlier run).
bool HoldsOwnIndexXml(const std::string& folder);
// Writes the export marker (ExportMarkerFileName) into `destDir`: its signature line, a note
// for people in the interface language, then `sourceLines` (MarkerSourceLine). False when it
// cannot be written.
bool WriteExportMarker(const std::string& destDir,
                       const std::vector<std::string>& sourceLines = {});
// True when `folder` holds this program's export marker, or an index.xml it wrote: an export,
// complete or not, archive or extraction mode, never a source.
bool IsOwnExport(const std::string& folder);
void WriteReadme(const std::string& destDir, bool withExtractor);
bool CopyDtdFile(const std::string& destDir);
bool CopyExtractor(const std::string& destDir);

}  // namespace jornavo
