// UnitSha256 -- SHA-256 digests in the lower-case hex form of sha256sum.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace jornavo {

// A running digest: Update with the bytes in order, then HexDigest once.
class TSha256 {
 public:
  TSha256();
  ~TSha256();
  TSha256(const TSha256&) = delete;
  TSha256& operator=(const TSha256&) = delete;

  void Update(std::string_view bytes);
  // The 64 hex digits of the digest; the object is spent afterwards.
  std::string HexDigest();

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

std::string Sha256Hex(std::string_view bytes);
// The digest of a file's bytes, read in pieces; nullopt when it cannot be read.
std::optional<std::string> Sha256OfFile(const std::string& path);

}  // namespace jornavo
