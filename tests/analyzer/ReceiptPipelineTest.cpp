// ReceiptPipelineTest -- batches analysed on worker threads come back in the order they were put.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "analyzer/UnitReceiptPipeline.h"

namespace jornavo::test {
namespace {

// A batch named by its number (in the owner's model name) with `records` copied records.
std::unique_ptr<TReceiptBatch> NumberedBatch(int number, size_t records = 1) {
  auto batch = std::make_unique<TReceiptBatch>();
  batch->Owner.Name = std::to_string(number);
  for (size_t i = 0; i < records; ++i)
    batch->Add("R", records - i);
  return batch;
}

// Later batches are analysed faster than earlier ones, so they finish first; they are still
// taken in order, each once analysed, and the producer is held back by the records in flight.
TEST(ReceiptPipeline, TakesBatchesBackInTheOrderTheyWerePut) {
  constexpr int kBatches = 60;
  TReceiptPipeline pipeline(8, [](TReceiptBatch& batch, unsigned) {
    const int number = std::stoi(batch.Owner.Name);
    std::this_thread::sleep_for(std::chrono::microseconds(200 * ((kBatches - number) % 7)));
    batch.Owner.Name += " analysed";
  });
  ASSERT_TRUE(pipeline.Start(4));
  std::thread producer([&] {
    // Closed on every way out, so that the taking side below never waits for ever.
    for (int i = 0; i < kBatches; ++i) {
      const bool put = pipeline.Put(NumberedBatch(i, 3));
      EXPECT_TRUE(put) << i;
      if (!put) break;
    }
    pipeline.Close();
  });
  for (int i = 0; i < kBatches; ++i) {
    const std::unique_ptr<TReceiptBatch> batch = pipeline.Take();
    EXPECT_NE(batch, nullptr) << i;
    if (batch == nullptr) break;  // closed early: the producer has ended
    EXPECT_EQ(batch->Owner.Name, std::to_string(i) + " analysed");
  }
  EXPECT_EQ(pipeline.Take(), nullptr);  // closed and empty
  producer.join();
}

// What an analysis raised comes out at its batch's turn; a stop releases a waiting producer.
TEST(ReceiptPipeline, RaisesAnAnalysisErrorInItsTurnAndStopReleasesTheProducer) {
  TReceiptPipeline pipeline(4, [](TReceiptBatch& batch, unsigned) {
    if (batch.Owner.Name == "2") throw std::runtime_error("batch 2");
  });
  ASSERT_TRUE(pipeline.Start(3));
  bool refused = false;
  std::thread producer([&] {
    for (int i = 0; i < 100 && !refused; ++i)
      refused = !pipeline.Put(NumberedBatch(i, 2));
  });
  EXPECT_EQ(pipeline.Take()->Owner.Name, "0");
  EXPECT_EQ(pipeline.Take()->Owner.Name, "1");
  EXPECT_THROW(pipeline.Take(), std::runtime_error);
  pipeline.Stop();
  producer.join();
  EXPECT_TRUE(refused);
  EXPECT_EQ(pipeline.Take(), nullptr);
}

}  // namespace
}  // namespace jornavo::test
