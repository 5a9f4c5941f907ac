// UnitJournalRecord -- what the check report tells of one journal of a run.
#include "run/UnitJournalRecord.h"

namespace jornavo {

void AddNumberToRuns(std::vector<std::pair<int64_t, int64_t>>& runs, int64_t number) {
  if (!runs.empty() && number == runs.back().second) return;
  if (!runs.empty() && number == runs.back().second + 1) {
    runs.back().second = number;
  } else {
    runs.push_back({number, number});
  }
}

}  // namespace jornavo
