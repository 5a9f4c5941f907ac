// UnitTableDescription -- the <Table> element of index.xml that describes one CSV journal.
#include "analyzer/UnitTableDescription.h"

#include <array>
#include <string_view>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

// Builds the lines of one <Table> element from a fixed column table and ties such an element to
// the raw data it came from. MakeTableDescription writes the head and then has AddColumnBlock
// write each column through TLines. NameTableSource adds the raw data path to the table's
// description, and TableSourceOf cuts it out of a description again. MarkerSourceLine and
// MarkedSources are a second pair, writing and reading the same link as a line of plain text; the
// two must agree on the key, the form word and the escapes.
enum class TColType { Alpha, Numeric, Accuracy2, Accuracy3, Date };

// The entries below are filled in by position, so a change in the order of these fields has to be
// made in every entry and in HexItemCodeColumn too.
struct TColumnBlock {
  bool PrimaryKey;
  const char* Name;
  const char* Description;  // nullptr: the block has no description line
  TColType Type;
  bool Maps;  // the 1 = Ja / 0 = Nein value maps
};

// In CSV column order. The texts are the auditors' column documentation and stay German.
// GLU_Code keeps only its non-empty description: the DTD allows one Description per column.
constexpr std::array<TColumnBlock, 30> Columns{{
    {true, "Folgenummer",
     "Zusammengesetzte 16-stellige Folgenummer aus Datum, Uhrzeit und Bonnummer der Buchung im "
     "Format jjmmttssmmbbbbbb",
     TColType::Alpha, false},
    {true, "Kasse", nullptr, TColType::Numeric, false},
    {true, "Maschinennummer",
     "Die programmierte Maschinennummer der Kasse. Diese kann frei vergeben werden.",
     TColType::Numeric, false},
    {true, "Buchungsdatum", "Das Datum der Transaktion", TColType::Date, false},
    {true, "Uhrzeit", "Uhrzeit im Format hh:mm", TColType::Alpha, false},
    {true, "Bonnummer",
     "Die fortlaufende Bonnummer. Diese kann doppelt vorkommen z. B. bei Bon-Kopie.",
     TColType::Numeric, false},
    {false, "Registriermodus",
     "Eine Zahl, die den Modus, in dem die Transaktion durchgeführt wurde, repräsentiert. Siehe "
     "Feld Modusbezeichnung für eine Textbeschreibung (Feld 7/G)",
     TColType::Numeric, false},
    {false, "Modusbezeichnung",
     "Der Modus, in dem eine Transaktion durchgeführt wurde, wie z. B. REGISTRATION für "
     "Registriermodus, VOID für Stornomodus, PGM für Programmiermodus etc.",
     TColType::Alpha, false},
    {false, "Bedienernummer", "Die Bedienernummer", TColType::Numeric, false},
    {false, "Bedienername", "Der Bedienername kann individuell programmiert werden",
     TColType::Alpha, false},
    {false, "GLU_Code",
     "Bei einer Tischbuchung (GLU), steht hier die Tischnummer (GLU = Guest Lookup)",
     TColType::Numeric, false},
    {false, "Zeilennummer", "Fortlaufende Zeilennummer auf Bon", TColType::Numeric, false},
    {false, "Transaktionscode",
     "Eine Zahl, die die Funktion jeder einzelnen Zeile repräsentiert. Nicht jede Zeile besitzt "
     "einen Code. Diese erhalten dann den Code 65535. Siehe Feld Transaktionsbezeichnung für eine "
     "Textbeschreibung (siehe Feld 13/M)",
     TColType::Numeric, false},
    {false, "Transaktionsbezeichnung",
     "Hier wird die Transaktionsbezeichnung mittels Zeichen angegeben (die Bezeichnung kann vom "
     "Anwender vergeben werden)",
     TColType::Alpha, false},
    {false, "Nummer", "Z.B. Artikel- oder Warengruppennummer", TColType::Numeric, false},
    {false, "Bezeichnung", "Z.B. Artikel- oder Warengruppentext", TColType::Alpha, false},
    {false, "Warengruppennummer", "Nur bei Artikelbuchungen", TColType::Numeric, false},
    {false, "Menge", "Anzahl, wie oft Artikel/Warengruppe gebucht wurden", TColType::Accuracy3,
     false},
    {false, "Einzelbetrag", "Betrag des einzelnen gebuchten Posten, Einzelpreis",
     TColType::Accuracy2, false},
    {false, "Betrag", "Die Gesamtsumme (Menge x Einzelbetrag)", TColType::Accuracy2, false},
    {false, "Steuerkennzeichen",
     "ABCDEF, A=Steuersatz 1, B=Steuersatz 2, C=Steuersatz 3, D=Steuersatz 4 usw.", TColType::Alpha,
     false},
    {false, "Postenstorno",
     "0 = Nein, 1 = Ja, eine einzelne Zeile wurde innerhalb der Transaktion storniert",
     TColType::Alpha, true},
    {false, "Retoure",
     "0 = Nein, 1 = Ja, ein Posten wurde retourniert/zurückgegeben, bei Bestandsführung mit "
     "Rückbuchung des Bestands",
     TColType::Alpha, true},
    {false, "Rueckgabe",
     "0 = Nein, 1 = Ja, ein Posten wurde zurück gebucht, bei Bestandsführung erfolgt keine "
     "Zuführung zum Bestand",
     TColType::Alpha, true},
    {false, "Flaschenrueckgabe", "0 = Nein, 1 = Ja", TColType::Alpha, true},
    {false, "Training",
     "Eine Transaktion im Trainingsmodus wird durch eine gesetzte 1 repräsentiert", TColType::Alpha,
     true},
    {false, "VIP", "0 = Nein, 1 = Ja, VIP-Verkauf, ohne Berechnung für den Kunden",
     TColType::Numeric, false},
    {false, "Bonkopie", "0 = Nein, 1 = Ja, es wurde eine Kopie des Kassenbons gedruckt",
     TColType::Alpha, true},
    {false, "Recall",
     "0 = Nein, 1 = Ja, erneuter Aufruf einer Transaktion oder eines Tisches nach Abschluss",
     TColType::Alpha, true},
    {false, "Rechnung", "0 = Nein, sonst Ja, es wurde eine Rechnung gedruckt", TColType::Alpha,
     true},
}};

// With hexadecimal item codes the CSV column holds four hex digits ("025E", "FFFF"): declared
// as text, an audit tool reads each value as written instead of failing on it or taking 0x1201
// for the number 1201.
constexpr TColumnBlock HexItemCodeColumn{
    false, "Transaktionscode",
    "Vier hexadezimale Ziffern (hexadecimal, 0000 bis FFFF), die die Funktion jeder einzelnen "
    "Zeile repräsentieren. Nicht jede Zeile besitzt einen Code. Diese erhalten dann den Code "
    "FFFF. Siehe Feld Transaktionsbezeichnung für eine Textbeschreibung (siehe Feld 13/M)",
    TColType::Alpha, false};

class TLines {
 public:
  // Keeps a reference only: the vector belongs to the caller and must outlive this object.
  explicit TLines(std::vector<std::string>& lines) : FLines(lines) {}
  // 11 blanks of the surrounding <Media>, then the element's own indentation.
  void Add(int indent, const std::string& text) {
    // An indent of 6 gives 17 blanks before the text.
    FLines.push_back(std::string(11 + static_cast<size_t>(indent), ' ') + text);
  }

 private:
  std::vector<std::string>& FLines;
};

std::string YYYYMMDD(TDateTime dt) {
  int y = 0, m = 0, d = 0;
  DecodeDate(dt, y, m, d);
  // Zero padding keeps the width at eight digits, as the declared YYYYMMDD format needs: 5 March
  // 2024 becomes 20240305.
  return Format("%.4d%.2d%.2d", y, m, d);
}

// Key and ordinary columns differ only in their tag. Names and descriptions go into the XML
// without markup escaping, so the column table must not use characters such as & or < in them.
void AddColumnBlock(TLines& out, const TColumnBlock& col) {
  const char* tag = col.PrimaryKey ? "VariablePrimaryKey" : "VariableColumn";
  out.Add(6, Format("<%s>", tag));
  out.Add(9, Format("<Name>%s</Name>", col.Name));
  if (col.Description != nullptr) {
    // Only the description is converted from UTF-8 to code page 1252; the name is written as it
    // stands, so names have to stay ASCII, as in "Rueckgabe".
    out.Add(9, "<Description>" + Utf8ToCp1252(col.Description) + "</Description>");
  }
  switch (col.Type) {
    case TColType::Alpha:
      out.Add(9, "<AlphaNumeric />");
      break;
    case TColType::Numeric:
      out.Add(9, "<Numeric />");
      break;
    // Both accuracies share the nested form and differ only in the number of decimals, 2 or 3.
    case TColType::Accuracy2:
    case TColType::Accuracy3:
      out.Add(9, "<Numeric>");
      out.Add(12, Format("<Accuracy>%d</Accuracy>", col.Type == TColType::Accuracy2 ? 2 : 3));
      out.Add(9, "</Numeric>");
      break;
    case TColType::Date:
      out.Add(9, "<Date>");
      out.Add(12, "<Format>YYYYMMDD</Format>");
      out.Add(9, "</Date>");
      break;
  }
  if (col.Maps) {
    // Two complete maps, 1 to Ja and 0 to Nein, placed after the type element and still inside the
    // column.
    for (const char* text : {"<Map>", "<From>1</From>", "<To>Ja</To>", "</Map>", "<Map>",
                             "<From>0</From>", "<To>Nein</To>", "</Map>"}) {
      out.Add(9, text);
    }
  }
  out.Add(6, Format("</%s>", tag));
}

}  // namespace

std::vector<std::string> MakeTableDescription(const std::string& aDestFileName, int aFileIdx,
                                              TDateTime aMinDate, TDateTime aMaxDate,
                                              bool aHexItemCodes) {
  std::vector<std::string> lines;
  // Just enough for the present table: 18 lines around the columns, 4 for each of the 30 columns,
  // 29 descriptions, 8 more for the nested types and 64 for the maps make 239.
  lines.reserve(240);
  TLines out(lines);
  out.Add(0, "<Table>");
  out.Add(3, "<URL>" + ExtractFileName(aDestFileName) + "</URL>");
  out.Add(3, Format("<Name>%s%d</Name>", "EJ", aFileIdx));
  // This is the first description in the list, ahead of those of the columns; NameTableSource
  // relies on that to hit the table and not a column.
  out.Add(3, "<Description>" + Translate("Elektronisches Journal") + "</Description>");
  out.Add(3, "<Validity>");
  out.Add(6, "<Range>");
  out.Add(6, "<From>" + YYYYMMDD(aMinDate) + "</From>");
  out.Add(6, "<To>" + YYYYMMDD(aMaxDate) + "</To>");
  out.Add(6, "</Range>");
  out.Add(6, "<Format>YYYYMMDD</Format>");
  out.Add(3, "</Validity>");
  out.Add(3, "<ANSI />");
  out.Add(3, "<DecimalSymbol>.</DecimalSymbol>");
  out.Add(3, "<DigitGroupingSymbol>,</DigitGroupingSymbol>");
  out.Add(3, "<VariableLength>");
  out.Add(6, "<TextEncapsulator>\"</TextEncapsulator>");
  for (const TColumnBlock& col : Columns) {
    // The replacement is found by name, so HexItemCodeColumn must keep the name of the entry it
    // stands in for. The string views compare the text, where the bare pointers would compare
    // addresses.
    const bool hexCodes =
        aHexItemCodes && std::string_view(col.Name) == std::string_view(HexItemCodeColumn.Name);
    AddColumnBlock(out, hexCodes ? HexItemCodeColumn : col);
  }
  out.Add(3, "</VariableLength>");
  out.Add(0, "</Table>");
  return lines;
}

namespace {

constexpr std::string_view kRawDataFolder = "RawData/";
// The blank belongs to the key, so the CSV name starts right after it and a word that merely
// begins with "source" does not match.
constexpr std::string_view kSourceKey = "source ";

// Takes upper-case digits only, the form MarkerSourceLine writes; -1 makes Unescaped refuse
// anything else, such as "%2f".
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a source line back to its bytes; false when an escape is not %XX.
bool Unescaped(std::string_view text, std::string& path) {
  // When false is returned, the path holds the part read up to the bad escape, so the caller has
  // to discard it.
  path.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      path += text[i];
      continue;
    }
    // Both digits must lie inside the text: a "%4" at its very end is refused before text[i + 2]
    // could be read.
    if (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0) {
      return false;
    }
    // "%25" gives 2 * 16 + 5 = 37, the percent sign itself.
    path += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
    // Steps over the two digits; the loop's own increment passes the percent sign.
    i += 2;
  }
  return true;
}

}  // namespace

// Changes the first line that holds both the opening and the closing tag, then stops. An empty
// path leaves the list as it is, and a second call would append a second path.
void NameTableSource(std::vector<std::string>& xmlList, const std::string& rawDataPath) {
  if (rawDataPath.empty()) return;
  for (std::string& line : xmlList) {
    const size_t open = line.find("<Description>");
    const size_t close = line.find("</Description>");
    if (open == std::string::npos || close == std::string::npos) continue;
    // Inserted before the closing tag, so the path ends the description. Escaping keeps an & or <
    // in the path from breaking the XML.
    line.insert(close, ", " + Translate("Quelldaten") + ": " + MarkupEscaped(rawDataPath));
    return;
  }
}

// Takes everything from the first "RawData/" to the end, so the path must come last: "Journal,
// Quelldaten: RawData/a.txt" gives "RawData/a.txt". Without that folder the result is empty.
std::string TableSourceOf(const std::string& description) {
  const size_t at = description.find(kRawDataFolder);
  return at == std::string::npos ? std::string() : description.substr(at);
}

std::string MarkerSourceLine(const std::string& csvName, bool hexItemCodes,
                             const std::string& rawDataPath) {
  // The form is "source a.csv hex RawData/a.txt", without a line end. The CSV name is not escaped
  // and reading ends it at the first blank, so it must contain none.
  std::string line = std::string(kSourceKey) + csvName + (hexItemCodes ? " hex " : " dec ");
  for (const char c : rawDataPath) {
    // As a signed char, a byte from 0x80 up would be negative and pass for a control character in
    // the test below.
    const auto u = static_cast<unsigned char>(c);
    // Escaping control characters keeps the path on one line, a newline becoming %0A; the percent
    // sign is escaped so that one in the path is not read back as an escape.
    if (u < 0x20 || c == '%') {
      constexpr const char* kDigits = "0123456789ABCDEF";
      line += '%';
      line += kDigits[u >> 4];
      line += kDigits[u & 0xF];
    } else {
      line += c;
    }
  }
  return line;
}

// Lines that do not fit the form are passed over one by one, so other text around the source lines
// does no harm to the rest; the results keep the order of the text.
std::vector<TMarkedSource> MarkedSources(std::string_view markerText) {
  std::vector<TMarkedSource> sources;
  size_t start = 0;
  while (start < markerText.size()) {
    size_t end = markerText.find('\n', start);
    // A last line without a newline runs to the end of the text; start then lands past it and the
    // loop ends.
    if (end == std::string_view::npos) end = markerText.size();
    std::string_view line = markerText.substr(start, end - start);
    start = end + 1;
    // Drops the carriage return of a CRLF line end. One belonging to the path is not lost, as it
    // was written as %0D.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.starts_with(kSourceKey)) continue;
    line.remove_prefix(kSourceKey.size());
    const size_t csvEnd = line.find(' ');
    // The 5 is the blank after the name plus the four characters of the form. "a.csv hex " has its
    // blank at 5 and is 10 long, so it passes with an empty path.
    if (csvEnd == std::string_view::npos || csvEnd + 5 > line.size()) continue;
    const std::string_view form = line.substr(csvEnd + 1, 4);
    if (form != "hex " && form != "dec ") continue;
    TMarkedSource source;
    source.Csv = std::string(line.substr(0, csvEnd));
    source.HexItemCodes = form == "hex ";
    // A bad escape drops the whole entry, since the source is added only after its path was read
    // completely.
    if (!Unescaped(line.substr(csvEnd + 5), source.RawDataPath)) continue;
    sources.push_back(std::move(source));
  }
  return sources;
}

}  // namespace jornavo
