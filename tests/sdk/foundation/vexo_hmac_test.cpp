#include "sdk/foundation/vexo_hmac.hpp"

#include <string>

#include <gtest/gtest.h>

namespace {

using vexo::VexoHmac;

TEST(VexoHmac, MatchesRfc4231TestCase2) {
  EXPECT_EQ(VexoHmac::Hash("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(VexoHmac, MatchesRfc4231TestCase6WithAKeyLongerThanTheBlock) {
  // A 131-byte key is hashed first (RFC 2104); the key bytes need not be text.
  EXPECT_EQ(VexoHmac::Hash(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First"),
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(VexoHmac, EmptyKeyAndEmptyDataGiveTheDigestOfTheEmptyMessage) {
  EXPECT_EQ(VexoHmac::Hash("", ""), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

}  // namespace
