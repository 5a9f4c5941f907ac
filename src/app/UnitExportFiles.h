// UnitExportFiles -- names of the files every export holds beside its tables, shared by the
// writer of the data set and the export's own verification.
#pragma once

namespace jornavo {

// The description format's DTD, copied beside index.xml.
inline constexpr const char* DtdFileName = "gdpdu-01-09-2004.dtd";

}  // namespace jornavo
