// UnitJournalRecord -- what the check report tells of one journal of a run.
#include "run/UnitJournalRecord.h"

#include <algorithm>

namespace jornavo {

void AddNumberToRuns(std::vector<std::pair<int64_t, int64_t>>& runs, int64_t number) {
  if (!runs.empty() && number == runs.back().second) return;
  if (!runs.empty() && number == runs.back().second + 1) {
    runs.back().second = number;
  } else {
    runs.push_back({number, number});
  }
}

void AddNumberToRanges(std::vector<std::pair<int64_t, int64_t>>& ranges, int64_t number) {
  if (!ranges.empty()) {
    auto& last = ranges.back();
    if (number == last.second + 1) {
      last.second = number;
      return;
    }
    if (number >= last.first && number <= last.second) return;
  }
  ranges.emplace_back(number, number);
}

void NormalizeRanges(std::vector<std::pair<int64_t, int64_t>>& ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int64_t, int64_t>> merged;
  for (const auto& r : ranges) {
    if (!merged.empty() && r.first <= merged.back().second + 1) {
      merged.back().second = std::max(merged.back().second, r.second);
    } else {
      merged.push_back(r);
    }
  }
  ranges = std::move(merged);
}

}  // namespace jornavo
