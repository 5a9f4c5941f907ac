// UnitExportFiles -- names of the files every export holds beside its tables, shared by the
// writer of the data set and the export's own verification.
#pragma once

namespace jornavo {

// The description format's DTD, copied beside index.xml.
inline constexpr const char* DtdFileName = "gdpdu-01-09-2004.dtd";

// The marker every output folder of a run carries from its start (also in extraction mode, and
// when the run breaks off): the journal search never takes such a folder for a card's.
inline constexpr const char* ExportMarkerFileName = "jornavo-export.txt";
// Its first line, the same in every language.
inline constexpr const char* ExportMarkerSignature = "[jornavo export]";

}  // namespace jornavo
