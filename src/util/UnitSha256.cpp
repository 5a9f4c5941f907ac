// UnitSha256 -- SHA-256 digests (OpenSSL's libcrypto) in the lower-case hex form of sha256sum.
#include "util/UnitSha256.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "platform/Platform.h"

namespace jornavo {

struct TSha256::TState {
  EVP_MD_CTX* Ctx = nullptr;
};

TSha256::TSha256() : F(std::make_unique<TState>()) {
  F->Ctx = EVP_MD_CTX_new();
  if (F->Ctx == nullptr || EVP_DigestInit_ex(F->Ctx, EVP_sha256(), nullptr) != 1) {
    EVP_MD_CTX_free(F->Ctx);
    throw std::runtime_error("SHA-256 is not available");
  }
}

TSha256::~TSha256() {
  EVP_MD_CTX_free(F->Ctx);
}

void TSha256::Update(std::string_view bytes) {
  if (!bytes.empty()) EVP_DigestUpdate(F->Ctx, bytes.data(), bytes.size());
}

std::string TSha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(F->Ctx, digest, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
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
  if (!platform::ReadFileChunks(path, [&](std::string_view piece) { sha.Update(piece); })) {
    return std::nullopt;
  }
  return sha.HexDigest();
}

}  // namespace jornavo
