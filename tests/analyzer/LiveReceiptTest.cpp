// LiveReceiptTest -- the walk streams: no more than two receipts are ever alive at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <unordered_set>

#include "analyzer/AnalyzerFixture.h"

namespace {

// Every heap block of the size of a receipt, while tracking is on. Other blocks of exactly that
// size would only raise the count, never hide a receipt.
bool gTracking = false;
std::unordered_set<void*>* gLive = nullptr;
size_t gPeak = 0;
size_t gAllocated = 0;

void Track(void* p, std::size_t size) {
  if (!gTracking || size != sizeof(jornavo::TReceipt)) return;
  gTracking = false;  // the set's own nodes are not receipts
  gLive->insert(p);
  gTracking = true;
  ++gAllocated;
  if (gLive->size() > gPeak) gPeak = gLive->size();
}

void Untrack(void* p) {
  if (gLive == nullptr || p == nullptr) return;
  const bool was = gTracking;
  gTracking = false;
  gLive->erase(p);
  gTracking = was;
}

}  // namespace

// The replacements pair malloc with free themselves; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  Track(p, size);
  return p;
}
void operator delete(void* p) noexcept {
  Untrack(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Untrack(p);
  std::free(p);
}

namespace jornavo::test {
namespace {

using LiveReceipts = AnalyzerTest;

TEST_F(LiveReceipts, AtMostTheOpenOneAndTheOneHandedOver) {
  constexpr uint32_t kReceipts = 300;
  JournalBuilder j = Tr4200Journal();
  for (uint32_t n = 2; n <= kReceipts; ++n) {
    j.Receipt({.mode = 0, .ccno = n}).Line("Lbread").Line("Lbutter");
  }
  TFileAnalyzer fa(Journal(j.Records()), 0, Params());
  std::unordered_set<void*> live;
  size_t handed = 0;
  size_t liveAtHandOver = 0;
  fa.SetReceiptConsumer([&](std::unique_ptr<TReceipt> r, TReceiptSummary&) {
    EXPECT_EQ(gLive->count(r.get()), 1u);  // the tracking sees the receipts themselves
    liveAtHandOver = std::max(liveAtHandOver, gLive->size());
    ++handed;
  });  // each receipt dies when the consumer returns

  gLive = &live;
  gPeak = 0;
  gAllocated = 0;
  gTracking = true;
  const int result = fa.Execute();
  gTracking = false;
  gLive = nullptr;

  ASSERT_EQ(result, 0);
  EXPECT_EQ(handed, kReceipts);
  EXPECT_GE(gAllocated, kReceipts);
  EXPECT_LE(liveAtHandOver, 2u);
  EXPECT_LE(gPeak, 2u);
  EXPECT_EQ(fa.ReceiptCount(), kReceipts);
}

}  // namespace
}  // namespace jornavo::test
