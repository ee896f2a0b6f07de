// The page names cached promotion pictures by the MD5 of their address, as the desktop does through
// OpenSSL: the digest must be the standard one, whatever the length and however the input is split.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

std::string Md5(const std::vector<std::string>& parts) {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EXPECT_EQ(EVP_DigestInit_ex(context, EVP_md5(), nullptr), 1);
  for (const std::string& part : parts) EXPECT_EQ(EVP_DigestUpdate(context, part.data(), part.size()), 1);
  EXPECT_EQ(EVP_DigestFinal_ex(context, digest, &length), 1);
  EVP_MD_CTX_free(context);
  std::string hex;
  static constexpr char kHex[] = "0123456789abcdef";
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

TEST(Md5Evp, GivesTheStandardDigests) {
  // RFC 1321's test suite, and lengths on both sides of the 56- and 64-byte block edges.
  const struct {
    std::string text;
    const char* md5;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
      {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
      {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5({c.text}), c.md5) << c.text.size() << " bytes";
}

TEST(Md5Evp, ASplitInputDigestsAsAWholeOne) {
  const std::string url = "https://promo.example.com/pictures/a-rather-long-name-for-a-banner-picture.png";
  EXPECT_EQ(Md5({url.substr(0, 7), url.substr(7, 60), url.substr(67)}), Md5({url}));
}

TEST(Md5Evp, RefusesAnotherDigestAndAFinishedContext) {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  EXPECT_EQ(EVP_DigestInit_ex(context, nullptr, nullptr), 0);
  ASSERT_EQ(EVP_DigestInit_ex(context, EVP_md5(), nullptr), 1);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  ASSERT_EQ(EVP_DigestFinal_ex(context, digest, &length), 1);
  EXPECT_EQ(EVP_DigestUpdate(context, "x", 1), 0);  // until it is started again
  EVP_MD_CTX_free(context);
}

}  // namespace
