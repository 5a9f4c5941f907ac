// UnitCompletenessReport -- gaps in the receipt numbers and days without receipts, for the log.
#include "analyzer/UnitCompletenessReport.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

// Fewer missing numbers than this are listed one by one; fewer open days than the second limit.
constexpr size_t kNumberListLimit = 15;
constexpr size_t kDayListLimit = 90;

// A register without its date set writes 1 January 2000; such a first receipt says nothing about
// where the journal begins. (Functions, not globals: the date helpers need their own statics.)
int UnsetDay() {
  return DateOf(EncodeDate(2000, 1, 1));
}
int SearchStartDay() {
  return DateOf(EncodeDate(2300, 12, 31));
}

// Sorted and free of repeats: looked up by bisection.
class TNumberSet {
 public:
  void Add(int32_t n) { FItems.push_back(n); }
  void Seal() {
    std::sort(FItems.begin(), FItems.end());
    FItems.erase(std::unique(FItems.begin(), FItems.end()), FItems.end());
  }
  bool Contains(int32_t n) const { return std::binary_search(FItems.begin(), FItems.end(), n); }

 private:
  std::vector<int32_t> FItems;
};

bool AllNines(int32_t n) {
  if (n <= 0) return false;
  for (; n > 0; n /= 10) {
    if (n % 10 != 9) return false;
  }
  return true;
}

// The German long date (weekday, day. month year): the platform gives the user's short date
// only, and the German form is what this program's users see on their systems.
std::string LongDateText(int day) {
  static const std::array<const char*, 7> kWeekdays{"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                                    "Donnerstag", "Freitag", "Samstag"};
  static const std::array<const char*, 12> kMonths{"Januar",    "Februar", "März",     "April",
                                                   "Mai",       "Juni",    "Juli",     "August",
                                                   "September", "Oktober", "November", "Dezember"};
  int y = 0, m = 0, d = 0;
  DecodeDate(day, y, m, d);
  return Format("%s, %d. %s %d", kWeekdays[static_cast<size_t>(DayOfWeek(day) - 1)], d,
                Utf8ToCp1252(kMonths[static_cast<size_t>(m - 1)]), y);
}

struct TNumberGaps {
  int64_t Count = 0;
  std::vector<int32_t> FirstMissing;  // at most kNumberListLimit entries
  bool Incomplete = false;
};

TNumberGaps FindNumberGaps(const std::vector<TReceiptSummary>& rcpts) {
  TNumberSet skipped;  // recall and supervisor sign-on/off numbers
  for (const TReceiptSummary& r : rcpts) {
    if (r.CCNo != 0 && (r.FlgRecallTransaction || r.IsSupervisorSignOnOff != 0)) {
      skipped.Add(r.CCNo);
    }
  }
  skipped.Seal();

  TNumberGaps gaps;
  for (size_t i = 1; i < rcpts.size(); ++i) {
    const int32_t c = rcpts[i].CCNo;
    const int32_t p = rcpts[i - 1].CCNo;
    if (c == 1 && AllNines(p)) continue;  // the counter wrapped around
    if (c == 0 || p == 0) continue;
    if (skipped.Contains(c) || skipped.Contains(p)) continue;
    const int64_t step = static_cast<int64_t>(c) - p;
    if (step < 2) continue;
    gaps.Incomplete = true;
    gaps.Count += step - 1;
    for (int64_t n = p + 1; n < c && gaps.FirstMissing.size() < kNumberListLimit; ++n) {
      gaps.FirstMissing.push_back(static_cast<int32_t>(n));
    }
  }
  return gaps;
}

// The whole days from F to L on which no receipt was made, ascending.
std::vector<int> FindOpenDays(const std::vector<TReceiptSummary>& rcpts, int& firstDay) {
  const int unsetDay = UnsetDay();
  int first = DateOf(rcpts.front().Date);
  const int last = DateOf(rcpts.back().Date);
  if (first == unsetDay) {
    first = SearchStartDay();
    for (const TReceiptSummary& r : rcpts) {
      const int day = DateOf(r.Date);
      if (day != unsetDay && day < first) first = day;
    }
  }
  firstDay = first;
  std::vector<int> open;
  if (last < first) return open;

  // One flag per day of the range: the range can span a century when the first date is 0.
  std::vector<char> isOpen(static_cast<size_t>(last - first) + 1, 1);
  for (const TReceiptSummary& r : rcpts) {
    const int day = DateOf(r.Date);
    if (day >= first && day <= last) isOpen[static_cast<size_t>(day - first)] = 0;
  }
  for (int day = first; day <= last; ++day) {
    if (day != 0 && day != unsetDay && isOpen[static_cast<size_t>(day - first)]) {
      open.push_back(day);
    }
  }
  return open;
}

int ClampToInt(int64_t n) {
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

}  // namespace

std::vector<TReportEntry> CompletenessReportEntries(const std::vector<TReceiptSummary>& rcpts) {
  std::vector<TReportEntry> out;
  if (rcpts.size() < 2) return out;

  for (const TReceiptSummary& r : rcpts) {
    if (!r.WarningMsg.empty()) out.push_back({TReportEntryKind::Warning, r.WarningMsg});
  }

  const TNumberGaps gaps = FindNumberGaps(rcpts);
  int firstDay = 0;
  const std::vector<int> openDays = FindOpenDays(rcpts, firstDay);

  if (gaps.Incomplete) {
    out.push_back({TReportEntryKind::Warning,
                   Format(Translate("Die Bonnummern sind unvollständig: Es fehlen %d Bon(s)"),
                          ClampToInt(gaps.Count))});
    if (gaps.Count < static_cast<int64_t>(kNumberListLimit)) {
      std::string list = Translate("Fehlende Bonnummern:");
      for (size_t i = 0; i < gaps.FirstMissing.size(); ++i) {
        if (i > 0) list += ',';
        list += std::to_string(gaps.FirstMissing[i]);
      }
      out.push_back({TReportEntryKind::Warning, list});
    }
  }

  if (!openDays.empty()) {
    out.push_back({TReportEntryKind::Warning,
                   Format(Translate("Der Datumsbereich ist unvollständig: Es fehlen %d Tage(e)"),
                          static_cast<int>(openDays.size()))});
    // One literal, so the dictionary check finds the text.
    // clang-format off
    out.push_back({TReportEntryKind::Msg, Translate("Es kann vorkommen, dass z.B. nach Master-Reset das Datum des ersten Bons nicht gesetzt ist, so dass der Datumsbereich scheinbar unvollständig ist.")});
    // clang-format on
    out.push_back({TReportEntryKind::Msg, Format(Translate("Das älteste ermittelte Datum ist: %s"),
                                                 LongDateText(firstDay))});
    const bool allSundays =
        std::all_of(openDays.begin(), openDays.end(), [](int day) { return DayOfWeek(day) == 1; });
    if (allSundays) {
      out.push_back(
          {TReportEntryKind::Warning, Translate("Es handelt sich ausschließlich um Sonntage.")});
    } else if (openDays.size() < kDayListLimit) {
      std::string list = Translate("Fehlende Tage:");
      for (size_t i = 0; i < openDays.size(); ++i) {
        if (i > 0) list += ',';
        list += ShortDateString(openDays[i]);
      }
      out.push_back({TReportEntryKind::Warning, list});
    }
  }
  return out;
}

void WriteCompletenessReport(const std::vector<TReceiptSummary>& rcpts) {
  for (const TReportEntry& e : CompletenessReportEntries(rcpts)) {
    if (e.Kind == TReportEntryKind::Warning) {
      LogWarning(e.Text);
    } else {
      LogMsg(e.Text);
    }
  }
}

}  // namespace jornavo
