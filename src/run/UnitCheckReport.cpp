// UnitCheckReport -- pruefprotokoll.html: the run, the verification verdict, every journal with
// its gaps and a calendar, and what every file of the export is; one self-contained page.
#include "run/UnitCheckReport.h"

#include <algorithm>
#include <array>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "run/UnitDataSetIndex.h"
#include "run/UnitLogPath.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"
#include "verify/UnitChecksumList.h"
#include "verify/UnitStatedFigures.h"

namespace jornavo {

namespace {

// Builds the check report of an export as one HTML string. CheckReportHtml is the entry: it writes
// the head with the style sheet, the facts of the run, the verdict and the findings, then hands
// each journal to AppendJournal and closes with the list of files. The helpers append to the same
// output string, so the order of the calls is the order on the page. Engine text is Windows-1252
// and the page is UTF-8, so text passes through H, or T for translated text, which converts and
// escapes it; the table helper Row takes markup that is ready to insert. Nothing here writes to
// disk, the caller gets the finished text.
constexpr size_t kRangeLimit = 200;     // ranges listed before "... and N more"
constexpr int kCalendarYearLimit = 10;  // a longer period is not drawn
constexpr size_t kNoticeLimit = 25;     // warnings and errors listed per journal

// Engine text (Windows-1252) for the page (UTF-8), with the HTML specials escaped.
std::string H(const std::string& cp1252) {
  // The input must still be Windows-1252: text that already went through here would be converted
  // and escaped a second time, which garbles umlauts and shows entities as text.
  return MarkupEscaped(Cp1252ToUtf8(cp1252));
}

// A translated text for the page.
std::string T(const char* german) {
  // The result is finished page text. Where a translation is a format string, callers use
  // Translate and Format first and pass the filled-in text to H.
  return H(Translate(german));
}

std::string DayText(int day) {
  return ShortDateString(day);
}

// Missing days as "1.2.2021 - 3.2.2021 (3)". A range the completeness report opens from a zero
// date starts at a receipt without a date, not on 31.12.1899: it is named so.
std::string DayRangesText(const std::vector<std::pair<int, int>>& ranges) {
  std::vector<std::pair<int64_t, int64_t>> wide;
  std::string text;
  size_t shown = 0;
  for (const auto& [first, last] : ranges) {
    // The check stands before the append, so a list of exactly 200 ranges gets no tail, while 203
    // ranges print 200 and then "... und 3 weitere".
    if (shown == kRangeLimit) {
      text +=
          ", " + Format(Translate("... und %d weitere"), static_cast<int>(ranges.size() - shown));
      break;
    }
    if (!text.empty()) text += ", ";
    // Day 0 is 30.12.1899, so a gap that follows a receipt without a date begins at day 1; both
    // values are printed as "ohne Datum".
    const std::string from = first <= 1 ? Translate("ohne Datum") : DayText(first);
    text += first == last ? from : from + " - " + DayText(last);
    // Both ends belong to the range, hence the + 1: from the 1st to the 3rd gives (3). A single
    // day is printed without a count.
    if (first != last) text += Format(" (%d)", last - first + 1);
    ++shown;
  }
  return text;
}

// Neither argument is escaped here, since values may carry markup such as lists and notes. Callers
// pass text through H or T first; a raw path with an ampersand or an angle bracket would break the
// table.
void Row(std::string& out, const std::string& label, const std::string& valueHtml) {
  out += "<tr><th>" + label + "</th><td>" + valueHtml + "</td></tr>\n";
}

// Counts single numbers, not ranges, with both ends included: 1-5 and 8-8 give 5 + 1 = 6.
int64_t NumbersIn(const std::vector<std::pair<int64_t, int64_t>>& ranges) {
  int64_t count = 0;
  for (const auto& [a, b] : ranges)
    count += b - a + 1;
  return count;
}

// A row of receipt numbers the missing count leaves out: how many, which, and why (`note`).
void NumbersRow(std::string& out, const char* label, const char* countFormat,
                const std::vector<std::pair<int64_t, int64_t>>& ranges, const char* note) {
  // An empty list leaves the row out altogether, unlike the row of missing numbers, which then
  // says "keine".
  if (ranges.empty()) return;
  Row(out, T(label),
      "<b>" + H(Format(Translate(countFormat), static_cast<int>(NumbersIn(ranges)))) + ":</b> " +
          H(RangesText(ranges, kRangeLimit)) + "<br><span class=\"note\">" + T(note) + "</span>");
}

// What a file of the export is, for the table at the end.
std::string FileMeaning(const std::string& rel, const std::vector<TJournalRecord>& journals) {
  // The lower-case copy serves the extension tests alone; the folder prefix and the fixed file
  // names are compared exactly as written. The tests run from special to general, and the first
  // hit wins.
  const std::string lower = LowerCase(rel);
  for (const TJournalRecord& j : journals) {
    // A journal whose copy failed has an empty RawDataPath and is passed over. The exact match
    // must come before the prefix test below, which would name the same file without its source.
    if (!j.RawDataPath.empty() && rel == j.RawDataPath) {
      return Format(Translate("Unveränderte Kopie der Quelldatei \"%s\""), LogPath(j.SourcePath));
    }
  }
  // Has to stand before the extension tests: a source copied as RawData/x.csv would otherwise be
  // described as a journal table.
  if (rel.rfind("RawData/", 0) == 0) return Translate("Kopie einer Quelldatei");
  if (lower.ends_with(".dtu")) {
    return Translate("CSV-Journal einer Kasse als ZIP-Archiv, mit AES-256 verschlüsselt");
  }
  if (lower.ends_with(".csv")) return Translate("CSV-Journal einer Kasse, unverschlüsselt");
  if (lower.ends_with(".bak")) return Translate("Frühere Fassung eines CSV-Journals");
  if (rel == "index.xml") {
    return Translate("Beschreibung der Tabellen nach GDPdU: Spalten, Typen, Zeitraum");
  }
  if (rel == DtdFileName)
    return Translate("Die veröffentlichte GDPdU-DTD, gegen die index.xml gilt");
  if (rel == "readme.txt") return Translate("Hinweis für den Prüfer");
  if (rel == ExtractorFileName) return Translate("Extraktionsprogramm für Windows");
  if (rel == ChecksumFileName) {
    return Translate("SHA-256-Prüfsummen aller Dateien (prüfbar mit sha256sum -c SHA256SUMS)");
  }
  if (rel == "gobdlog.txt") return Translate("Sitzungsprotokoll des Laufs");
  if (rel == ExportMarkerFileName) {
    return Translate(
        "Kennzeichnet den Ordner als Ausgabe dieses Programms, damit er nie als Quelle gelesen "
        "wird");
  }
  if (rel == CheckReportFileName) return Translate("Dieses Prüfprotokoll");
  return Translate("Weitere Datei im Ausgabeordner");
}

// One block per half year: 7 rows (Monday first) by up to 27 week columns.
std::string CalendarSvg(const TJournalRecord& j) {
  if (j.ReceiptsPerDay.empty()) return {};
  // The covered period: the days with receipts, apart from the zero date and the unset date of
  // a register without its clock set.
  const int unset = DateOf(EncodeDate(2000, 1, 1));
  // Zero means that no day was found yet. That works because the loop skips day 0 and anything
  // below it, so a real first day is at least 1.
  int first = 0, last = 0;
  int maxCount = 0;
  for (const auto& [day, count] : j.ReceiptsPerDay) {
    // The unset date 1.1.2000 would stretch the calendar over years without receipts, so it is
    // left out as soon as the map has another entry. When it is the sole entry, it is drawn.
    if (day <= 0 || (day == unset && j.ReceiptsPerDay.size() > 1)) continue;
    if (first == 0 || day < first) first = day;
    last = std::max(last, day);
    maxCount = std::max(maxCount, count);
  }
  // Reached when the map held no usable day, for example undated receipts alone; the journal then
  // gets neither calendar nor legend.
  if (first == 0) return {};
  int y0 = 0, m0 = 0, d0 = 0, y1 = 0, m1 = 0, d1 = 0;
  DecodeDate(first, y0, m0, d0);
  DecodeDate(last, y1, m1, d1);
  // Calendar years are counted, not elapsed time: 2015 to 2024 makes 10 and is drawn, 2015 to 2025
  // makes 11 and gets the note instead.
  if (y1 - y0 + 1 > kCalendarYearLimit) {
    return "<p class=\"note\">" + T("Der Zeitraum ist zu lang für die Kalenderansicht.") + "</p>";
  }
  // DaysMissing holds ranges with both ends included, so the comparison takes in the first and the
  // last day.
  auto missing = [&j](int day) {
    for (const auto& [a, b] : j.DaysMissing) {
      if (day >= a && day <= b) return true;
    }
    return false;
  };
  auto resetOn = [&j](int day) {
    return std::any_of(j.Resets.begin(), j.Resets.end(),
                       [day](const TJournalRecord::TReset& r) { return r.Day == day; });
  };
  // German abbreviations that serve as keys for Translate; they are translated where they are
  // drawn, so the calendar follows the language of the run.
  static const std::array<const char*, 12> kMonths{"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                                   "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
  static const std::array<const char*, 7> kDays{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
  constexpr int kCell = 14, kLeft = 26, kTop = 14;
  std::string out;
  // One block per half year, from the first to the last month the journal covers: six months
  // are 27 weeks at most, which fit the width of an A4 page.
  for (int block = y0 * 2 + (m0 - 1) / 6; block <= y1 * 2 + (m1 - 1) / 6; ++block) {
    // A block number is the year times two plus the half. March 2021 gives 4042 and August 2021
    // gives 4043; halving returns 2021 for both, and the remainder tells the half.
    const int year = block / 2;
    // The first and last year are cut to the covered months. For a journal that starts in March
    // 2021, block 4042 begins at max(3, 1) = 3 and block 4043 at max(3, 7) = 7.
    const int firstMonth = std::max(year == y0 ? m0 : 1, (block % 2) * 6 + 1);
    const int lastMonth = std::min(year == y1 ? m1 : 12, (block % 2) * 6 + 6);
    const int start = DateOf(EncodeDate(year, firstMonth, 1));
    // The last day of a month is the day before the first of the next one, which gets leap years
    // right. December is handled apart because there is no month 13.
    const int end = lastMonth == 12 ? DateOf(EncodeDate(year, 12, 31))
                                    : DateOf(EncodeDate(year, lastMonth + 1, 1)) - 1;
    // DayOfWeek counts from Sunday = 1, so Monday gives (2 + 5) % 7 = 0 and Sunday (1 + 5) % 7 =
    // 6.
    const int startWeekday = (DayOfWeek(start) + 5) % 7;  // 0 = Monday
    // The weekday of the first day counts as empty cells before it. January to June 2021 starts on
    // a Friday (4) and spans 181 days: (4 + 180) / 7 + 1 = 27 columns.
    const int weeks = (startWeekday + end - start) / 7 + 1;
    // At least five columns are reserved. February 2021 fills exactly four weeks, yet its block is
    // 26 + 5 * 14 + 4 = 100 units wide.
    const int width = kLeft + std::max(weeks, 5) * kCell + 4;
    const int height = kTop + 7 * kCell + 4;
    out += Format(
        "<svg class=\"cal\" xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" "
        "height=\"%d\" viewBox=\"0 0 %d %d\" role=\"img\" aria-label=\"%d\">",
        width, height, width, height, year);
    out += Format("<text x=\"0\" y=\"10\" class=\"y\">%d</text>", year);
    // Labels every second row: Monday, Wednesday, Friday and Sunday.
    for (int d = 0; d < 7; d += 2) {
      out += Format("<text x=\"0\" y=\"%d\" class=\"l\">%s</text>", kTop + d * kCell + 8,
                    Cp1252ToUtf8(Translate(kDays[static_cast<size_t>(d)])));
    }
    for (int month = firstMonth; month <= lastMonth; ++month) {
      const int day1 = DateOf(EncodeDate(year, month, 1));
      // The month's name stands over the column that holds its first day. In the block from
      // January 2021, 1 February is 31 days after the start: (4 + 31) / 7 = 5, so x is 26 + 5 * 14
      // = 96.
      const int week = (startWeekday + day1 - start) / 7;
      out += Format("<text x=\"%d\" y=\"10\" class=\"l\">%s</text>", kLeft + week * kCell,
                    Cp1252ToUtf8(Translate(kMonths[static_cast<size_t>(month - 1)])));
    }
    for (int day = start; day <= end; ++day) {
      // Counts cells from the Monday of the first week; the quotient by 7 is the column, the
      // remainder the row. 2 February 2021 has offset 4 + 32 = 36, which is column 5, row 1
      // (Tuesday).
      const int offset = startWeekday + day - start;
      const int x = kLeft + (offset / 7) * kCell;
      const int y = kTop + (offset % 7) * kCell;
      const auto found = j.ReceiptsPerDay.find(day);
      const int count = found == j.ReceiptsPerDay.end() ? 0 : found->second;
      std::string cls = "o";  // outside the covered period
      // Receipts are tested before the period, so a day left out of the period above, such as
      // 1.1.2000, is still shaded when it falls into a drawn month.
      if (count > 0) {
        // Four shades, by the share of the busiest day.
        const int level = std::min(4, 1 + (count * 4 - 1) / std::max(1, maxCount));
        // With 20 receipts on the busiest day, 5 give 1 + 19 / 20 = 1, 6 give 1 + 23 / 20 = 2 and
        // 20 give 1 + 79 / 20 = 4. The cap at 4 matters for the unset date, whose count is not
        // part of maxCount and may exceed it.
        cls = Format("c%d", level);
      } else if (day >= first && day <= last) {
        // A day without receipts inside the period is marked missing only when the journal record
        // lists it; otherwise it gets the neutral class, as for a closing day the gap rules
        // accept.
        cls = missing(day) ? "m" : "e";
      }
      out += Format(
          "<rect x=\"%d\" y=\"%d\" width=\"12\" height=\"12\" class=\"%s\"><title>%s: "
          "%d</title></rect>",
          x, y, cls, Cp1252ToUtf8(DayText(day)), count);
      // The cross repeats what the colour says, so a missing day can still be told apart on a
      // black-and-white print.
      if (cls == "m") {
        out += Format("<path d=\"M%d %dl12 12M%d %dl-12 12\" class=\"x\"/>", x, y, x + 12, y);
      }
      // SVG paints in document order, so the dot has to follow the square and the cross to lie on
      // top of them.
      if (resetOn(day)) {
        out += Format("<circle cx=\"%d\" cy=\"%d\" r=\"2.6\" class=\"r\"/>", x + 6, y + 6);
      }
    }
    out += "</svg>\n";
  }
  // One key per shade drawn above.
  out +=
      "<p class=\"legend\"><span class=\"k c1\"></span><span class=\"k c2\"></span><span "
      "class=\"k c3\"></span><span class=\"k c4\"></span> " +
      T("Bons pro Tag, in vier Stufen bis zum stärksten Tag (heller: weniger)") +
      " &nbsp; <span class=\"k m\"></span> " + T("fehlender Tag") +
      " &nbsp; <span class=\"k e\"></span> " + T("ohne Bon, nach den Lückenregeln nicht fehlend") +
      " &nbsp; <span class=\"k o\"></span> " + T("außerhalb des Zeitraums") +
      " &nbsp; <span class=\"k r\"></span> " + T("Reset") + "</p>\n";
  return out;
}

// Goes into the style element unescaped. The class names are those the functions here write, and
// each calendar colour stands twice, once for the squares or dots in the drawing and once for the
// legend; both have to change together or the legend no longer matches.
const char* kStyle = R"(
@page { size: A4; margin: 16mm 12mm 14mm; }
@media print { body { padding: 0; } }
body { font: 10pt/1.4 "DejaVu Sans", "Liberation Sans", Arial, sans-serif; color: #1a1a1a;
       margin: 0 auto; max-width: 186mm; padding: 8mm 0; }
h1 { font-size: 16pt; margin: 0 0 2mm; }
h2 { font-size: 12.5pt; margin: 7mm 0 2mm; border-bottom: 1px solid #999; padding-bottom: 1mm; }
h3 { font-size: 11pt; margin: 5mm 0 1.5mm; }
h1, h2, h3 { break-after: avoid-page; page-break-after: avoid; }
svg.cal, p.legend, .verdict { break-inside: avoid-page; page-break-inside: avoid; }
table tr:nth-child(-n+3) { break-before: avoid-page; }
table.files thead { display: table-header-group; }
table { border-collapse: collapse; width: 100%; table-layout: fixed; }
td { overflow-wrap: anywhere; }
th, td { text-align: left; vertical-align: top; padding: 1.2mm 2mm; border-bottom: 1px solid #ddd; }
table.facts th { width: 44mm; font-weight: 600; color: #333; }
td.mono, span.mono { font-family: "DejaVu Sans Mono", monospace; font-size: 8.5pt;
                     word-break: break-all; }
.verdict { padding: 3mm 4mm; border-radius: 2mm; font-weight: 700; font-size: 11.5pt; margin: 3mm 0; }
.ok { background: #e3f4e6; border: 1px solid #5aa469; color: #1d5a2a; }
.bad { background: #fbe5e3; border: 1px solid #c8554b; color: #7c1d15; }
ul.findings { margin: 1mm 0; padding-left: 6mm; }
li.error { color: #7c1d15; } li.warning { color: #7a5200; }
section.journal + section.journal { border-top: 1px dashed #bbb; margin-top: 5mm; }
svg.cal { display: block; margin: 2mm 0 0; }
svg.cal text { font-size: 8px; fill: #555; } svg.cal text.y { font-weight: 700; fill: #222; }
svg.cal rect.o { fill: #f4f4f4; } svg.cal rect.e { fill: #ffffff; stroke: #ccc; stroke-width: .6; }
svg.cal rect.c1 { fill: #c6dbef; } svg.cal rect.c2 { fill: #85b4da; }
svg.cal rect.c3 { fill: #4a8bc4; } svg.cal rect.c4 { fill: #1f5a96; }
svg.cal rect.m { fill: #fbd3cf; stroke: #c8554b; stroke-width: .8; }
svg.cal path.x { stroke: #c8554b; stroke-width: .9; }
svg.cal circle.r { fill: #f0a500; stroke: #222; stroke-width: .6; }
p.legend { font-size: 8pt; color: #444; margin: 1mm 0 0; }
span.k { display: inline-block; width: 9px; height: 9px; vertical-align: -1px; margin-right: 1px; }
span.k.c1 { background: #c6dbef; } span.k.c2 { background: #85b4da; }
span.k.c3 { background: #4a8bc4; } span.k.c4 { background: #1f5a96; }
span.k.o { background: #f4f4f4; border: 1px solid #e4e4e4; width: 7px; height: 7px; }
span.k.m { background: #fbd3cf; border: 1px solid #c8554b; width: 7px; height: 7px; }
span.k.e { background: #fff; border: 1px solid #ccc; width: 7px; height: 7px; }
span.k.r { background: #f0a500; border-radius: 50%; border: 1px solid #222; width: 7px; height: 7px; }
table.files th:first-child { width: 38%; }
table.files td:first-child { font-family: "DejaVu Sans Mono", monospace; font-size: 8.5pt;
                             white-space: nowrap; }
p.note, span.note { color: #555; font-size: 9pt; }
footer { margin-top: 8mm; font-size: 8pt; color: #666; }
)";

// A text as a CSS string: quotes and backslashes escaped, no line break.
std::string CssString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') out += '\\';
    // A line break would end a CSS string early, and a "<" could begin the tag that closes the
    // style element the rule stands in, so each becomes a blank.
    if (c == '\n' || c == '\r' || c == '<') {
      out += ' ';
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// On every printed page: the report and the export's folder name at the top, the page number
// and the page count at the bottom.
std::string RunningHeader(const TCheckReportRun& run) {
  std::string folder = run.OutputDir;
  // OutputDir comes with its separator, and the file name of "out/20210301_101500/" would be
  // empty. Without the trailing separators the last folder's name remains.
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
    folder.pop_back();
  const std::string name = Cp1252ToUtf8(LogPath(ExtractFileName(folder)));
  // counter(page) and counter(pages) stand between the quoted strings, not inside them: within
  // quotes they would be printed as words. The blanks around "von" belong to the strings, as CSS
  // joins the pieces without a gap.
  return "@page { @top-left { content: " +
         CssString(Cp1252ToUtf8(Translate("Prüfprotokoll")) + " \u00B7 " + name) +
         "; font: 8pt \"DejaVu Sans\", sans-serif; color: #555; } @bottom-right { content: " +
         CssString(Cp1252ToUtf8(Translate("Seite")) + " ") + " counter(page) " +
         CssString(" " + Cp1252ToUtf8(Translate("von")) + " ") +
         " counter(pages); font: 8pt \"DejaVu Sans\", sans-serif; color: #555; } }\n";
}

void AppendNotices(std::string& out, const TJournalRecord& j) {
  std::string notices;
  size_t listed = 0;
  for (const TJournalRecord::TNotice& n : j.Notices) {
    // The comparison uses the value before the increment, so 25 notices are listed and the 26th
    // pass writes the tail. With 27 notices it reads "... und 2 weitere"; with exactly 25 the loop
    // ends without one.
    if (listed++ == kNoticeLimit) {
      notices += "<li>" +
                 H(Format(Translate("... und %d weitere"),
                          static_cast<int>(j.Notices.size() - kNoticeLimit))) +
                 " (" + T("siehe gobdlog.txt") + ")</li>";
      break;
    }
    // The class names are the ones the style sheet colours; the word in front keeps the kind
    // readable without colour.
    notices += std::string("<li class=\"") + (n.IsError ? "error" : "warning") + "\">" +
               (n.IsError ? T("Fehler") : T("Warnung")) + ": " + H(n.Text) + "</li>";
  }
  Row(out, T("Warnungen und Fehler"),
      notices.empty() ? T("keine") : "<ul class=\"findings\">" + notices + "</ul>");
}

// Writes one journal as a table of facts followed by its calendar. The identity of the file comes
// first, because it holds for a discarded journal too; everything after the Discarded branch
// relies on a journal that was read to its end. `number` is the position shown in the heading,
// counted from 1.
void AppendJournal(std::string& out, const TJournalRecord& j, size_t number) {
  out += "<section class=\"journal\">\n";
  const std::string title =
      LogPath(j.RawDataPath.empty() ? ExtractFileName(j.SourcePath) : j.RawDataPath);
  // The title is an argument and not part of the format string, so a percent sign in a file name
  // is not taken for a placeholder.
  out += Format("<h3>%s %d: %s</h3>\n", T("Journal"), static_cast<int>(number), H(title));
  out += "<table class=\"facts\">\n";
  Row(out, T("Quelldatei"), H(LogPath(j.SourcePath)));
  Row(out, T("Kopie im Export"),
      j.RawDataPath.empty() ? T("keine (die Kopie ist fehlgeschlagen)")
                            : H(LogPath(j.RawDataPath)));
  Row(out, "SHA-256", "<span class=\"mono\">" + H(j.Sha256) + "</span>");
  Row(out, T("Tabellendatei"), j.TableFile.empty() ? T("keine") : H(j.TableFile));
  if (j.Discarded) {
    // What was read before the stop is no part of the export; figures of it would mislead.
    Row(out, T("Ergebnis"), T("verworfen: der Lauf wurde während dieses Journals abgebrochen"));
    // The notices are still shown, and the table and section must be closed here, since the early
    // return skips the closing tags below.
    AppendNotices(out, j);
    out += "</table>\n</section>\n";
    return;
  }
  Row(out, T("Kassenmodell"),
      j.ModelName.empty() ? T("nicht erkannt")
                          : H(RegisterToCp1252(RemoveTrailingChar(j.ModelName, '!'))));
  Row(out, T("Bons"), H(ReceiptFiguresText(FiguresOf(j), UILanguage)));
  if (!j.RecordAccount.empty()) Row(out, T("Datensätze"), H(j.RecordAccount));
  if (!j.DamagedSpans.empty()) {
    std::string spans;
    for (const TJournalRecord::TDamagedSpan& d : j.DamagedSpans) {
      // EndByte is the first byte after the span, so the last damaged byte is one less: a span
      // from 1000 with EndByte 1512 is printed as 1000 to 1511.
      spans += "<li class=\"error\">" +
               H(Format(Translate("Datensätze %llu bis %llu (Byte %llu bis %llu)"),
                        static_cast<unsigned long long>(d.First),
                        static_cast<unsigned long long>(d.Last),
                        static_cast<unsigned long long>(d.FirstByte),
                        static_cast<unsigned long long>(d.EndByte - 1))) +
               "</li>";
    }
    Row(out, T("Beschädigt übersprungen"), "<ul class=\"findings\">" + spans + "</ul>");
  }
  if (j.Receipts > 0) {
    // Receipts dated 0 (a register whose clock was not set yet) have no day: the period is the
    // one of the dated receipts, and the zero date is named, not shown as 30.12.1899.
    int firstDay = DateOf(j.MinDate);
    // MinDate is zero as soon as one receipt has no date. The first positive day is then looked up
    // in ReceiptsPerDay; stopping at the first hit relies on its days being in ascending order.
    if (firstDay <= 0) {
      firstDay = 0;
      for (const auto& [day, count] : j.ReceiptsPerDay) {
        if (day > 0) {
          firstDay = day;
          break;
        }
      }
    }
    // When no receipt has a date, firstDay stays 0 and the period text stays empty, whatever this
    // value is.
    const int lastDay = DateOf(j.MaxDate);
    std::string period = firstDay <= 0 ? std::string()
                         : firstDay == lastDay
                             ? ShortDateString(firstDay)
                             : ShortDateString(firstDay) + " - " + ShortDateString(lastDay);
    // The undated receipts follow the dated period after a semicolon, or stand alone when there is
    // none. Their number is the entry for day 0.
    if (DateOf(j.MinDate) <= 0) {
      const auto zero = j.ReceiptsPerDay.find(0);
      const int undated = zero == j.ReceiptsPerDay.end() ? 0 : zero->second;
      period += (period.empty() ? "" : "; ") +
                Format(Translate("%d Bon(s) ohne Datum (00000000)"), undated);
    }
    Row(out, T("Zeitraum"), H(period));
  }
  // As the journal holds them, so a counter that wraps shows every lap.
  Row(out, T("Bonnummern"),
      j.NumberRuns.empty() ? T("keine") : H(RangesText(j.NumberRuns, kRangeLimit)));
  // Missing numbers are counted one by one but listed as ranges: 5-7 and 9 read "4 fehlen" and
  // then "5-7, 9".
  Row(out, T("Fehlende Bonnummern"),
      j.NumbersMissing.empty()
          ? T("keine")
          : "<b>" +
                H(Format(Translate("%d fehlen"), static_cast<int>(NumbersIn(j.NumbersMissing)))) +
                ":</b> " + H(RangesText(j.NumbersMissing, kRangeLimit)));
  // clang-format off
  NumbersRow(out, "Außer der Reihe", "%d außer der Reihe", j.NumbersOutOfOrder,
             "Diese Bonnummern stehen im Journal, nur nicht an ihrem Platz in der Folge; sie zählen nicht als fehlend.");
  // These numbers are absent from the journal, whereas those in the row before are present at
  // another place. Neither list enters the count of missing numbers above; the note says why.
  NumbersRow(out, "Nicht als fehlend gezählt", "%d neben zurückgerufenem Bon oder An-/Abmeldung", j.NumbersNotCounted,
             "Diese Bonnummern fehlen im Journal; eine Lücke neben einem zurückgerufenen Bon oder einer Bediener-An- oder -Abmeldung zählt die Prüfung nicht als fehlend.");
  // clang-format on
  if (j.ReceiptsWithoutRows > 0) {
    // An auditor who counts the numbers in the CSV misses these too; named, the CSV and the
    // journal reconcile.
    // clang-format off
    Row(out, T("Bons ohne Zeilen"),
        "<b>" + H(Format(Translate("%d Bon(s) ohne Zeilen im CSV"), static_cast<int>(j.ReceiptsWithoutRows))) + ":</b> " +
            H(RangesText(j.NumbersWithoutRows, kRangeLimit)) + "<br><span class=\"note\">" +
            T("Diese Bons stehen im Journal, drucken aber keine Zeile für das CSV (etwa eine Schubladenöffnung oder ein Info-Bon); ihre Nummern fehlen im CSV, nicht im Journal.") + "</span>");
    // clang-format on
  }
  // Includes a range that opens at the zero date, which can add tens of thousands of days: 1 to
  // 44196 alone adds 44196. The note below explains such a figure.
  int missingDays = 0;
  for (const auto& [a, b] : j.DaysMissing)
    missingDays += b - a + 1;
  std::string days = j.DaysMissing.empty()
                         ? T("keine")
                         : "<b>" + H(Format(Translate("%d fehlen"), missingDays)) + ":</b> " +
                               H(DayRangesText(j.DaysMissing));
  // Looking at the first range is enough as long as the ranges are in ascending order.
  if (!j.DaysMissing.empty() && j.DaysMissing.front().first <= 1) {
    // A range from the zero date: told as the log tells it.
    // clang-format off
    days += "<br><span class=\"note\">" + T("Es kann vorkommen, dass z.B. nach Master-Reset das Datum des ersten Bons nicht gesetzt ist, so dass der Datumsbereich scheinbar unvollständig ist.") + "</span>";
    // clang-format on
  }
  // `days` already holds markup and escaped text, so it is passed on without H.
  Row(out, T("Fehlende Tage"), days);
  std::string resets;
  // The list is gathered as plain Windows-1252 text and escaped once when the row is written;
  // escaping the parts here as well would do it twice.
  for (const TJournalRecord::TReset& r : j.Resets) {
    if (!resets.empty()) resets += ", ";
    // A reset receipt often carries no date: the register's clock starts again with it.
    resets += DateOf(r.When) == 0 ? Translate("ohne Datum")
                                  : ShortDateString(r.When) + " " + FormatDateTime("hh:nn", r.When);
    resets += Format(" (%s %d)", Translate("Bon"), r.Number);
  }
  Row(out, T("Resets"), resets.empty() ? T("keine") : H(resets));
  AppendNotices(out, j);
  out += "</table>\n";
  // The drawing follows the closed table, since an svg element or a paragraph may not stand
  // directly between table rows.
  out += CalendarSvg(j);
  out += "</section>\n";
}

}  // namespace

// Copies the four counts the wording of receipt figures needs, so that the text is built from one
// type instead of from the whole journal record.
TJournalFigures FiguresOf(const TJournalRecord& journal) {
  TJournalFigures figures;
  figures.Receipts = journal.Receipts;
  figures.SalesReceipts = journal.SalesReceipts;
  figures.Written = journal.Written;
  figures.SkippedCopies = journal.SkippedCopies;
  return figures;
}

// Returns plain text that callers still have to escape. With a limit of 2, the ranges 1-5, 8-8 and
// 10-12 give "1-5, 8, ... und 1 weitere": the tail counts ranges left out, not numbers.
std::string RangesText(const std::vector<std::pair<int64_t, int64_t>>& ranges, size_t limit) {
  std::string text;
  size_t shown = 0;
  for (const auto& [first, last] : ranges) {
    if (shown == limit) {
      text +=
          ", " + Format(Translate("... und %d weitere"), static_cast<int>(ranges.size() - shown));
      break;
    }
    if (!text.empty()) text += ", ";
    text +=
        first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
    ++shown;
  }
  return text;
}

std::string CheckReportHtml(const TCheckReportRun& run, const TVerifyReport& verification,
                            const std::vector<TJournalRecord>& journals,
                            const std::vector<std::string>& files) {
  // A verdict given by the run overrides that of the verification. This and the choice of the text
  // below test the same condition, so the colour of the box cannot belong to another verdict than
  // its words.
  const bool clean = run.Verdict.empty() ? verification.Findings.Clean() : run.Passed;
  const std::string verdict =
      run.Verdict.empty() ? VerdictText(verification.Findings) : run.Verdict;
  std::string out;
  out += "<!DOCTYPE html>\n<html lang=\"";
  // Language 2 is English, any other value counts as German; this sets the attribute alone, the
  // texts follow Translate.
  out += UILanguage == 2 ? "en" : "de";
  out += "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + T("Prüfprotokoll") + "</title>\n";
  // The running header is a second @page rule. CSS merges it with the one in the style sheet, so
  // paper size and margins stay in force.
  out += "<style>" + std::string(kStyle) + RunningHeader(run) + "</style>\n</head>\n<body>\n";
  out += "<h1>" + T("Prüfprotokoll des Datenexports") + "</h1>\n";
  out += "<table class=\"facts\">\n";
  Row(out, T("Programm"), H(AppTitle + " " + run.AppVersion));
  Row(out, T("Erstellt am"),
      H(ShortDateString(run.Created) + " " + FormatDateTime("hh:nn:ss", run.Created)));
  Row(out, T("Datenlieferant"), H(std::string(SupplierName) + ", " + SupplierLocation));
  Row(out, T("Ausgabeordner"), H(LogPath(run.OutputDir)));
  Row(out, T("Journale"), std::to_string(journals.size()));
  // The fingerprint cannot stand here: SHA256SUMS covers this page, so its digest is known only
  // after the page is written. The page says where it is and how to check it.
  // clang-format off
  Row(out, T("Fingerabdruck"), T("SHA-256 der Datei SHA256SUMS, die jede Datei des Exports erfasst; er steht am Ende der Ausgabe des Laufs und seines Sitzungsprotokolls, geht getrennt von den Daten zusammen mit dem Kennwort an den Empfänger und wird dort mit jornavo-cli verify --fingerprint FINGERABDRUCK ORDNER geprüft."));
  // clang-format on
  out += "</table>\n";
  out += std::string("<div class=\"verdict ") + (clean ? "ok" : "bad") + "\">" + H(verdict) +
         "</div>\n";
  // Filled for a stopped run; otherwise no paragraph is written.
  if (!run.Journals.empty()) out += "<p>" + H(run.Journals) + "</p>\n";
  // clang-format off
  out += "<p class=\"note\">" + T("Geprüft wurde der Export so, wie er auf dem Datenträger steht: index.xml gegen die DTD, jedes Archiv mit dem Kennwort, jede Zeile und jeder Wert gegen die erklärten Spalten, jede Tabelle Zeile für Zeile gegen eine neue Umwandlung ihrer RawData-Kopie, der Gültigkeitszeitraum und die SHA-256-Prüfsummen.") + "</p>\n";
  // clang-format on

  out += "<h2>" + T("Befunde") + "</h2>\n";
  // "keine" needs both lists empty: an export without errors may still carry notes, and these have
  // to be shown.
  if (verification.Findings.Listed().empty() && verification.Findings.Notes().empty()) {
    out += "<p>" + T("keine") + "</p>\n";
  } else {
    out += "<ul class=\"findings\">\n";
    for (const TVerifyFinding& f : verification.Findings.Listed()) {
      out += "<li class=\"error\">" + H(f.Subject) + ": " + H(f.Text) + "</li>\n";
    }
    // Notes carry the word "Hinweis" and no error class, so they stand apart from the findings
    // above them.
    for (const TVerifyFinding& f : verification.Findings.Notes()) {
      out += "<li>" + T("Hinweis") + ": " + H(f.Subject) + ": " + H(f.Text) + "</li>\n";
    }
    out += "</ul>\n";
  }

  out += "<h2>" + T("Journale") + "</h2>\n";
  if (journals.empty()) out += "<p>" + T("keine") + "</p>\n";
  for (size_t i = 0; i < journals.size(); ++i)
    AppendJournal(out, journals[i], i + 1);

  out += "<h2>" + T("Dateien des Exports") + "</h2>\n<table class=\"files\">\n";
  // The header row is repeated on every page the list runs over.
  out += "<thead><tr><th>" + T("Datei") + "</th><th>" + T("Inhalt") + "</th></tr></thead>\n";
  for (const std::string& rel : files) {
    // LogPath is for display alone. FileMeaning gets the path as it came, because it compares it
    // with RawDataPath and the fixed names.
    out +=
        "<tr><td>" + H(LogPath(rel)) + "</td><td>" + H(FileMeaning(rel, journals)) + "</td></tr>\n";
  }
  out += "</table>\n";
  // Kept out of the table above so that the reader does not look for these files in the checksum
  // list; without such files the heading is left out too.
  if (!run.OtherFiles.empty()) {
    out += "<h2>" + T("Nicht Teil dieses Exports") + "</h2>\n<p class=\"note\">" +
           T("Diese Dateien lagen schon im Ordner; der Lauf hat sie nicht geschrieben, SHA256SUMS "
             "erfasst sie nicht.") +
           "</p>\n<ul>\n";
    for (const std::string& rel : run.OtherFiles)
      out += "<li>" + H(LogPath(rel)) + "</li>\n";
    out += "</ul>\n";
  }
  // clang-format off
  out += "<footer>" + T("Die Prüfung lässt sich jederzeit wiederholen: jornavo-cli verify ORDNER; die Prüfsummen allein mit sha256sum -c SHA256SUMS.") + "</footer>\n";
  // clang-format on
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace jornavo
