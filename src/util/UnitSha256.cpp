// UnitSha256 -- SHA-256 digests in the lower-case hex form of sha256sum.
#include "util/UnitSha256.h"

#include "platform/Platform.h"
#include "platform/PlatformSha256.h"

namespace jornavo {

struct TSha256::TState {
  platform::Sha256Digest Digest;
};

TSha256::TSha256() : F(std::make_unique<TState>()) {}

// Defined here because unique_ptr needs the complete TState to delete it.
TSha256::~TSha256() = default;

void TSha256::Update(std::string_view bytes) {
  F->Digest.Update(bytes);
}

std::string TSha256::HexDigest() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(64);
  // The high half of each byte comes first, so 0xAF gives "af". Unsigned bytes keep both table
  // indexes within 0 to 15.
  for (const unsigned char byte : F->Digest.Finish()) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0x0F];
  }
  return hex;
}

std::string Sha256Hex(std::string_view bytes) {
  TSha256 sha;
  sha.Update(bytes);
  return sha.HexDigest();
}

std::optional<std::string> Sha256OfFile(const std::string& path) {
  TSha256 sha;
  // When reading fails part-way, the digest of the pieces already taken is dropped.
  if (!platform::ReadFileChunks(path, [&](std::string_view piece) { sha.Update(piece); })) {
    return std::nullopt;
  }
  return sha.HexDigest();
}

}  // namespace jornavo
