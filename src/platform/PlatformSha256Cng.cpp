// PlatformSha256Cng -- SHA-256 through Windows' CNG (bcrypt), as the ZIP library's AES.
#include "platform/PlatformSha256.h"

#include <stdexcept>

#include "platform/PlatformWin32.h"
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

namespace jornavo::platform {

struct Sha256Digest::TState {
  BCRYPT_ALG_HANDLE Algorithm = nullptr;
  BCRYPT_HASH_HANDLE Hash = nullptr;
  bool Failed = false;
};

Sha256Digest::Sha256Digest() : F(std::make_unique<TState>()) {
  if (!BCRYPT_SUCCESS(
          BCryptOpenAlgorithmProvider(&F->Algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) ||
      !BCRYPT_SUCCESS(BCryptCreateHash(F->Algorithm, &F->Hash, nullptr, 0, nullptr, 0, 0))) {
    if (F->Algorithm != nullptr) BCryptCloseAlgorithmProvider(F->Algorithm, 0);
    throw std::runtime_error("SHA-256 is not available");
  }
}

Sha256Digest::~Sha256Digest() {
  BCryptDestroyHash(F->Hash);
  BCryptCloseAlgorithmProvider(F->Algorithm, 0);
}

void Sha256Digest::Update(std::string_view bytes) {
  // In pieces: one call takes at most 4 GiB.
  while (!bytes.empty()) {
    const ULONG n = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<ULONG>(bytes.size());
    if (!BCRYPT_SUCCESS(BCryptHashData(
            F->Hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), n, 0))) {
      F->Failed = true;
    }
    bytes.remove_prefix(n);
  }
}

std::array<unsigned char, 32> Sha256Digest::Finish() {
  std::array<unsigned char, 32> digest{};
  // A digest of zeros would look like any other: a failed hash is no digest.
  if (F->Failed || !BCRYPT_SUCCESS(BCryptFinishHash(F->Hash, digest.data(),
                                                    static_cast<ULONG>(digest.size()), 0))) {
    throw std::runtime_error("SHA-256 failed");
  }
  return digest;
}

}  // namespace jornavo::platform
