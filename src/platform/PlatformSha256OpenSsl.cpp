// PlatformSha256OpenSsl -- SHA-256 through OpenSSL's libcrypto (the ZIP library's crypto, too).
#include <openssl/evp.h>

#include <stdexcept>

#include "platform/PlatformSha256.h"

namespace jornavo::platform {

struct Sha256Digest::TState {
  EVP_MD_CTX* Ctx = nullptr;
};

Sha256Digest::Sha256Digest() : F(std::make_unique<TState>()) {
  F->Ctx = EVP_MD_CTX_new();
  if (F->Ctx == nullptr || EVP_DigestInit_ex(F->Ctx, EVP_sha256(), nullptr) != 1) {
    // The destructor does not run when the constructor throws, so the context is freed here;
    // EVP_MD_CTX_free accepts null.
    EVP_MD_CTX_free(F->Ctx);
    throw std::runtime_error("SHA-256 is not available");
  }
}

Sha256Digest::~Sha256Digest() {
  EVP_MD_CTX_free(F->Ctx);
}

void Sha256Digest::Update(std::string_view bytes) {
  if (!bytes.empty()) EVP_DigestUpdate(F->Ctx, bytes.data(), bytes.size());
}

// Finalising ends the running hash, so the context takes no Update or second Finish afterwards.
std::array<unsigned char, 32> Sha256Digest::Finish() {
  std::array<unsigned char, 32> digest{};
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(F->Ctx, out, &length);
  // `out` has room for the longest digest the library knows; SHA-256 fills 32 bytes of it, and
  // both bounds keep the copy inside the two arrays.
  for (unsigned int i = 0; i < length && i < digest.size(); ++i)
    digest[i] = out[i];
  return digest;
}

}  // namespace jornavo::platform
