// UnitCompletenessReport -- gaps in the receipt numbers and days without receipts, for the log.
#include "analyzer/UnitCompletenessReport.h"

#include <algorithm>
#include <array>
#include <climits>

#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

// Sorted, with ranges that overlap or touch merged into one.
std::vector<std::pair<int64_t, int64_t>> Merged(std::vector<std::pair<int64_t, int64_t>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int64_t, int64_t>> merged;
  for (const auto& r : ranges) {
    if (!merged.empty() && r.first <= merged.back().second + 1) {
      merged.back().second = std::max(merged.back().second, r.second);
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

// Fewer missing numbers than this are listed one by one; fewer open days than the second limit.
constexpr size_t kNumberListLimit = 15;
constexpr size_t kDayListLimit = 90;

// A register without its date set writes 1 January 2000; such a first receipt says nothing about
// where the journal begins. (Not globals: the date helpers need their own statics.)
int UnsetDay() {
  static const int day = DateOf(EncodeDate(2000, 1, 1));
  return day;
}
int SearchStartDay() {
  static const int day = DateOf(EncodeDate(2300, 12, 31));
  return day;
}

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

int ClampToInt(int64_t n) {
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

int64_t FloorTo64(int64_t day) {
  return (day >> 6) * 64;
}

using TRange = std::pair<int64_t, int64_t>;

// The numbers of the sorted, merged `gaps` that are in the sorted, merged `seen`, and those that
// are not, appended in ascending order.
void SplitBySeen(const std::vector<TRange>& gaps, const std::vector<TRange>& seen,
                 std::vector<TRange>& missing, std::vector<TRange>& found) {
  size_t j = 0;
  for (const auto& [first, last] : gaps) {
    int64_t at = first;
    while (j < seen.size() && seen[j].second < at)
      ++j;
    for (size_t k = j; k < seen.size() && seen[k].first <= last; ++k) {
      if (seen[k].first > at) missing.emplace_back(at, seen[k].first - 1);
      const int64_t end = std::min(last, seen[k].second);
      found.emplace_back(std::max(at, seen[k].first), end);
      at = end + 1;
    }
    if (at <= last) missing.emplace_back(at, last);
  }
}

}  // namespace

void TDaySet::Add(int day) {
  const int64_t d = day;
  if (FWords.empty()) {
    FBase = FloorTo64(d);
    FWords.assign(1, 0);
  } else if (d < FBase) {
    // Growing by at least the present size keeps a run of ever earlier days linear.
    const auto need = static_cast<size_t>((FBase - FloorTo64(d)) / 64);
    const size_t grow = std::max(need, FWords.size());
    FWords.insert(FWords.begin(), grow, 0);
    FBase -= static_cast<int64_t>(grow) * 64;
  } else {
    const auto word = static_cast<size_t>((d - FBase) / 64);
    if (word >= FWords.size()) FWords.resize(std::max(word + 1, FWords.size() * 2), 0);
  }
  const auto bit = static_cast<size_t>(d - FBase);
  FWords[bit / 64] |= uint64_t{1} << (bit % 64);
}

bool TDaySet::Contains(int day) const {
  const int64_t d = day;
  if (FWords.empty() || d < FBase) return false;
  const auto bit = static_cast<size_t>(d - FBase);
  if (bit / 64 >= FWords.size()) return false;
  return (FWords[bit / 64] >> (bit % 64)) & 1;
}

void TNumberSet::Add(int32_t n) {
  if (!FItems.empty() && FItems.back() == n) return;
  FItems.push_back(n);
  if (FItems.size() >= 2 * FCompacted + 64) Compact();
}

void TNumberSet::Compact() {
  std::sort(FItems.begin(), FItems.end());
  FItems.erase(std::unique(FItems.begin(), FItems.end()), FItems.end());
  FCompacted = FItems.size();
}

std::vector<int32_t> TNumberSet::Sorted() const {
  std::vector<int32_t> items = FItems;
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  return items;
}

void TNumberRanges::Add(int64_t n) {
  if (!FItems.empty()) {
    TRange& last = FItems.back();
    if (n == last.second + 1) {
      last.second = n;
      return;
    }
    if (n >= last.first && n <= last.second) return;
  }
  FItems.emplace_back(n, n);
  if (FItems.size() >= 2 * FCompacted + 64) Compact();
}

void TNumberRanges::Compact() {
  FItems = Sorted();
  FCompacted = FItems.size();
}

std::vector<TNumberRanges::TRange> TNumberRanges::Sorted() const {
  return Merged(FItems);
}

void TCompletenessReport::Add(const TReceiptSummary& receipt) {
  const int day = DateOf(receipt.Date);
  const int32_t c = receipt.CCNo;
  const int32_t p = FPrevCCNo;
  bool late = false;
  if (FCount == 0) {
    FFirstDay = day;
    FCycles.emplace_back();
  } else if (c == 1 && (AllNines(p) || AllNines(FCycles.back().Highest))) {
    // The counter wrapped, after its last number or after one that came out of order: what is
    // still missing of the lap before can come late.
    const int32_t lap = std::max(p, FCycles.back().Highest);
    FLapBeforeGaps = GapRanges(FCycles.back().Gaps);
    FCycles.emplace_back();
    FCycles.back().Lap = lap;
  } else if (IsLate(c)) {
    late = true;
    FCycles[FCycles.size() - 2].Seen.Add(c);
  } else if (c != 0 && p != 0 && static_cast<int64_t>(c) - p >= 2) {
    FCycles.back().Gaps.push_back({p, c});
  }
  // A reset starts the register's counting afresh; the step into it still belongs to the cycle
  // before.
  if (FCount > 0 && receipt.IsReset) {
    FCycles.emplace_back();
    FLapBeforeGaps.clear();
  }
  if (!late && c != 0) {
    TCycle& cycle = FCycles.back();
    cycle.Seen.Add(c);
    cycle.Highest = std::max(cycle.Highest, c);
  }
  FLastDay = day;
  if (day != UnsetDay() && (!FHasEarliest || day < FEarliestDay)) {
    FEarliestDay = day;
    FHasEarliest = true;
  }
  FDays.Add(day);
  if (!receipt.WarningMsg.empty()) FWarnings.push_back(receipt.WarningMsg);
  if (c != 0 && (receipt.FlgRecallTransaction || receipt.IsSupervisorSignOnOff != 0)) {
    FSkipped.Add(c);
  }
  if (!late) FPrevCCNo = c;
  ++FCount;
}

bool TCompletenessReport::IsLate(int32_t c) const {
  const TCycle& cycle = FCycles.back();
  if (cycle.Lap == 0 || c <= 0 || c > cycle.Lap) return false;
  if (static_cast<int64_t>(c) - cycle.Highest <= cycle.Lap / 2) return false;
  // Nearer the end of the lap before than this one's numbers, and a number that lap lacks.
  const auto after =
      std::upper_bound(FLapBeforeGaps.begin(), FLapBeforeGaps.end(), c,
                       [](int64_t n, const std::pair<int64_t, int64_t>& r) { return n < r.first; });
  return after != FLapBeforeGaps.begin() && std::prev(after)->second >= c;
}

std::vector<std::pair<int64_t, int64_t>> TCompletenessReport::GapRanges(
    const std::vector<TStep>& steps) {
  std::vector<std::pair<int64_t, int64_t>> gaps;
  for (const TStep& s : steps)
    gaps.emplace_back(static_cast<int64_t>(s.P) + 1, static_cast<int64_t>(s.C) - 1);
  return Merged(std::move(gaps));
}

size_t TCompletenessReport::GapCount() const {
  size_t count = 0;
  for (const TCycle& cycle : FCycles)
    count += cycle.Gaps.size();
  return count;
}

size_t TCompletenessReport::HeldBytes() const {
  size_t bytes = FDays.HeldBytes() + FSkipped.HeldBytes() + FCycles.capacity() * sizeof(TCycle) +
                 FLapBeforeGaps.capacity() * sizeof(FLapBeforeGaps[0]) +
                 FWarnings.capacity() * sizeof(std::string);
  for (const TCycle& cycle : FCycles)
    bytes += cycle.Seen.HeldBytes() + cycle.Gaps.capacity() * sizeof(TStep);
  for (const std::string& w : FWarnings)
    bytes += w.capacity();
  return bytes;
}

std::vector<TReportEntry> TCompletenessReport::Entries() const {
  std::vector<TReportEntry> out;
  if (FCount < 2) return out;

  for (const std::string& w : FWarnings)
    out.push_back({TReportEntryKind::Warning, w});

  const TNumberFindings numbers = NumberFindings();
  std::vector<int64_t> firstMissing;  // at most kNumberListLimit entries
  for (const auto& [a, b] : numbers.Missing) {
    for (int64_t n = a; n <= b && firstMissing.size() < kNumberListLimit; ++n)
      firstMissing.push_back(n);
  }

  const int first = FirstReportDay();
  int64_t openCount = 0;
  bool allSundays = true;
  std::vector<int> listed;  // the first open days, as far as a list is written
  for (int64_t d = first; d <= FLastDay; ++d) {
    const auto day = static_cast<int>(d);
    if (day == 0 || day == UnsetDay() || FDays.Contains(day)) continue;
    ++openCount;
    if (DayOfWeek(day) != 1) allSundays = false;
    if (listed.size() < kDayListLimit) listed.push_back(day);
  }

  if (numbers.MissingCount > 0) {
    out.push_back({TReportEntryKind::Warning,
                   Format(Translate("Die Bonnummern sind unvollständig: Es fehlen %d Bon(s)"),
                          ClampToInt(numbers.MissingCount))});
    if (numbers.MissingCount < static_cast<int64_t>(kNumberListLimit)) {
      std::string list = Translate("Fehlende Bonnummern:");
      for (size_t i = 0; i < firstMissing.size(); ++i) {
        if (i > 0) list += ',';
        list += std::to_string(firstMissing[i]);
      }
      out.push_back({TReportEntryKind::Warning, list});
    }
  }

  if (openCount > 0) {
    out.push_back({TReportEntryKind::Warning,
                   Format(Translate("Der Datumsbereich ist unvollständig: Es fehlen %d Tage(e)"),
                          ClampToInt(openCount))});
    // One literal, so the dictionary check finds the text.
    // clang-format off
    out.push_back({TReportEntryKind::Msg, Translate("Es kann vorkommen, dass z.B. nach Master-Reset das Datum des ersten Bons nicht gesetzt ist, so dass der Datumsbereich scheinbar unvollständig ist.")});
    // clang-format on
    out.push_back({TReportEntryKind::Msg,
                   Format(Translate("Das älteste ermittelte Datum ist: %s"), LongDateText(first))});
    if (allSundays) {
      out.push_back(
          {TReportEntryKind::Warning, Translate("Es handelt sich ausschließlich um Sonntage.")});
    } else if (openCount < static_cast<int64_t>(kDayListLimit)) {
      std::string list = Translate("Fehlende Tage:");
      for (size_t i = 0; i < listed.size(); ++i) {
        if (i > 0) list += ',';
        list += ShortDateString(listed[i]);
      }
      out.push_back({TReportEntryKind::Warning, list});
    }
  }
  return out;
}

int TCompletenessReport::FirstReportDay() const {
  // The first receipt's day, unless that is the unset date: then the earliest other day.
  return FFirstDay != UnsetDay() ? FFirstDay
         : FHasEarliest          ? std::min(FEarliestDay, SearchStartDay())
                                 : SearchStartDay();
}

TNumberFindings TCompletenessReport::NumberFindings() const {
  TNumberFindings found;
  if (FCount < 2) return found;
  // The recall and sign-on/off numbers of the whole journal decide, later receipts included.
  const std::vector<int32_t> skipped = FSkipped.Sorted();
  const auto isSkipped = [&skipped](int32_t n) {
    return std::binary_search(skipped.begin(), skipped.end(), n);
  };
  for (const TCycle& cycle : FCycles) {
    std::vector<TStep> examined;
    std::vector<TStep> exempt;
    for (const TStep& s : cycle.Gaps) {
      (!isSkipped(s.C) && !isSkipped(s.P) ? examined : exempt).push_back(s);
    }
    const std::vector<TRange> seen = cycle.Seen.Sorted();
    const size_t missingBefore = found.Missing.size();
    if (!examined.empty()) {
      SplitBySeen(GapRanges(examined), seen, found.Missing, found.OutOfOrder);
    }
    if (exempt.empty()) continue;
    // Named apart, so the numbers an auditor misses in the journal all show; a number the cycle
    // holds or already counts as missing is not named again.
    std::vector<TRange> accounted = seen;
    accounted.insert(accounted.end(), found.Missing.begin() + static_cast<ptrdiff_t>(missingBefore),
                     found.Missing.end());
    std::vector<TRange> inJournal;
    SplitBySeen(GapRanges(exempt), Merged(std::move(accounted)), found.NotCounted, inJournal);
  }
  for (const auto& [a, b] : found.Missing)
    found.MissingCount += b - a + 1;
  for (const auto& [a, b] : found.OutOfOrder)
    found.OutOfOrderCount += b - a + 1;
  return found;
}

std::vector<std::pair<int, int>> TCompletenessReport::MissingDayRanges() const {
  std::vector<std::pair<int, int>> ranges;
  if (FCount < 2) return ranges;
  for (int64_t d = FirstReportDay(); d <= FLastDay; ++d) {
    const auto day = static_cast<int>(d);
    if (day == 0 || day == UnsetDay() || FDays.Contains(day)) continue;
    if (!ranges.empty() && ranges.back().second == day - 1) {
      ranges.back().second = day;
    } else {
      ranges.emplace_back(day, day);
    }
  }
  return ranges;
}

void TCompletenessReport::Write() const {
  for (const TReportEntry& e : Entries()) {
    if (e.Kind == TReportEntryKind::Warning) {
      LogWarning(e.Text);
    } else {
      LogMsg(e.Text);
    }
  }
}

}  // namespace jornavo
