/*
 * Computes a keyed digest through libcrypto's EVP_MAC interface and returns it as hexadecimal
 * text. Hash fetches the algorithm, makes a context, then runs init, update and final in that
 * order; a failing step goes to Fail, which throws, and the smart pointers free what was acquired.
 */
#include "sdk/foundation/vexo_hmac.hpp"

#include <array>
#include <memory>
#include <stdexcept>

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/params.h>

namespace vexo {
namespace {

// Takes the earliest entry from libcrypto's error queue for the message.
[[noreturn]] void Fail(const char* step) {
  std::array<char, 256> reason{};
  ERR_error_string_n(ERR_get_error(), reason.data(), reason.size());
  throw std::runtime_error(std::string("VexoHmac.Hash: ") + step + " failed: " + reason.data());
}

// One deleter for both handle types; the overload is chosen by the pointer.
struct MacDeleter {
  void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
  void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); }
};

}  // namespace

std::string VexoHmac::Hash(std::string_view key, std::string_view data) {
  std::unique_ptr<EVP_MAC, MacDeleter> mac(EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr));
  if (!mac) Fail("EVP_MAC_fetch");
  std::unique_ptr<EVP_MAC_CTX, MacDeleter> ctx(EVP_MAC_CTX_new(mac.get()));
  if (!ctx) Fail("EVP_MAC_CTX_new");

  // A mutable array, because the parameter constructor takes a non-const char pointer; the length
  // 0 below makes it measure the string.
  char digestName[] = "SHA256";
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
      OSSL_PARAM_construct_end(),
  };
  // An empty key still needs a non-null pointer: a null key means "keep the previous key".
  static const unsigned char kEmpty = 0;
  const auto* keyBytes = key.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(key.data());
  if (EVP_MAC_init(ctx.get(), keyBytes, key.size(), params) != 1) Fail("EVP_MAC_init");
  if (!data.empty() && EVP_MAC_update(ctx.get(), reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1) {
    Fail("EVP_MAC_update");
  }
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  std::size_t length = 0;
  if (EVP_MAC_final(ctx.get(), digest.data(), &length, digest.size()) != 1) Fail("EVP_MAC_final");

  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (std::size_t i = 0; i < length; ++i) {
    // High half first, so the byte 0xAF becomes "af".
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0x0F];
  }
  return text;
}

}  // namespace vexo
