// UnitPendingBytes -- bytes waiting to be compared: appended at one end, taken from the other.
#pragma once

#include <string>
#include <string_view>

namespace jornavo {

// Bytes waiting to be compared: appended at the end, dropped from the front without moving the
// rest each time.
class TPendingBytes {
 public:
  void Append(std::string_view bytes) {
    if (FHead > 0 && FHead >= FBytes.size() / 2) {
      FBytes.erase(0, FHead);
      FHead = 0;
    }
    FBytes.append(bytes);
  }
  std::string_view View() const { return std::string_view(FBytes).substr(FHead); }
  size_t Size() const { return FBytes.size() - FHead; }
  bool Empty() const { return Size() == 0; }
  void Drop(size_t n) {
    FHead += n;
    if (FHead == FBytes.size()) {
      FBytes.clear();
      FHead = 0;
    }
  }
  void Clear() {
    std::string().swap(FBytes);
    FHead = 0;
  }

 private:
  std::string FBytes;
  size_t FHead = 0;
};

}  // namespace jornavo
