// PlatformSha256 -- SHA-256 from the system's own crypto library (libcrypto; CNG on Windows).
#pragma once

#include <array>
#include <memory>
#include <string_view>

namespace jornavo::platform {

// A running digest: Update with the bytes in order, then Finish once.
class Sha256Digest {
 public:
  Sha256Digest();  // throws std::runtime_error when the system offers no SHA-256
  ~Sha256Digest();
  Sha256Digest(const Sha256Digest&) = delete;
  Sha256Digest& operator=(const Sha256Digest&) = delete;

  void Update(std::string_view bytes);
  std::array<unsigned char, 32> Finish();

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

}  // namespace jornavo::platform
