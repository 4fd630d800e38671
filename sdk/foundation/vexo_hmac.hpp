#pragma once
// HMAC-SHA256 (RFC 2104 with SHA-256), from OpenSSL's libcrypto.
#include <string>
#include <string_view>

namespace vexo {

class VexoHmac {
 public:
  // The digest of the bytes of `data` (UTF-8) under the bytes of `key` (UTF-8), as 64 lowercase
  // hexadecimal characters, first byte first. Throws std::runtime_error when libcrypto fails.
  static std::string Hash(std::string_view key, std::string_view data);
};

}  // namespace vexo
