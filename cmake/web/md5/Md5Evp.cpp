// MD5 (RFC 1321) behind the EVP calls of openssl/evp.h.
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstring>

// Holds nothing, since MD5 is the one digest here: EVP_DigestInit_ex only compares its address.
struct evp_md_st {};

// bytes counts all input so far, and bytes % 64 is also how much of block is filled, so no second
// counter is needed. ready is true only between a successful Init and its Final.
struct evp_md_ctx_st {
  std::array<std::uint32_t, 4> state{};
  std::uint64_t bytes = 0;
  std::array<unsigned char, 64> block{};
  bool ready = false;
};

namespace {

constexpr std::uint32_t kK[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShift[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                            14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                            4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

// n must be 1 to 31, as a shift by 32 is undefined; kShift stays within 4 to 23.
std::uint32_t Rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void Compress(std::array<std::uint32_t, 4>& state, const unsigned char* block) {
  std::uint32_t m[16];
  for (int i = 0; i < 16; ++i) {
    // Assembled low byte first whatever the host's byte order: 01 02 03 04 becomes 0x04030201. The
    // casts come before the shifts so that a high byte moved by 24 cannot overflow an int.
    m[i] = static_cast<std::uint32_t>(block[i * 4]) | static_cast<std::uint32_t>(block[i * 4 + 1]) << 8 |
           static_cast<std::uint32_t>(block[i * 4 + 2]) << 16 | static_cast<std::uint32_t>(block[i * 4 + 3]) << 24;
  }
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    std::uint32_t f = 0;
    int g = 0;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // Each round reads all sixteen words once in its own order; this one starts 1, 6, 11 for i =
      // 16, 17, 18.
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    // The old d is kept because d is overwritten next, while a must hold its old value until the
    // new b is computed.
    const std::uint32_t next = d;
    d = c;
    c = b;
    b = b + Rotl(a + f + kK[i] + m[g], kShift[i]);
    a = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void Absorb(EVP_MD_CTX& ctx, const unsigned char* data, std::size_t count) {
  // Read before bytes grows. With 60 bytes held and 10 arriving, 4 complete the block, which is
  // compressed, and 6 start the next.
  std::size_t used = static_cast<std::size_t>(ctx.bytes % 64);
  ctx.bytes += count;
  while (count > 0) {
    const std::size_t take = count < 64 - used ? count : 64 - used;
    std::memcpy(ctx.block.data() + used, data, take);
    used += take;
    data += take;
    count -= take;
    if (used == 64) {
      Compress(ctx.state, ctx.block.data());
      used = 0;
    }
  }
}

}  // namespace

const EVP_MD* EVP_md5() {
  // One static object, so every call returns the same address and the comparison in Init holds.
  static evp_md_st md5;
  return &md5;
}

EVP_MD_CTX* EVP_MD_CTX_new() { return new evp_md_ctx_st; }
void EVP_MD_CTX_free(EVP_MD_CTX* context) { delete context; }

int EVP_DigestInit_ex(EVP_MD_CTX* context, const EVP_MD* type, ENGINE*) {
  if (!context || type != EVP_md5()) return 0;
  *context = evp_md_ctx_st{};
  context->state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  context->ready = true;
  return 1;
}

int EVP_DigestUpdate(EVP_MD_CTX* context, const void* data, std::size_t count) {
  // A null pointer is accepted with a count of 0, when Absorb copies nothing.
  if (!context || !context->ready || (!data && count > 0)) return 0;
  Absorb(*context, static_cast<const unsigned char*>(data), count);
  return 1;
}

int EVP_DigestFinal_ex(EVP_MD_CTX* context, unsigned char* digest, unsigned int* size) {
  if (!context || !context->ready || !digest) return 0;
  // Taken before the padding, which goes through Absorb and raises bytes too.
  const std::uint64_t bits = context->bytes * 8;
  const unsigned char one = 0x80;
  // A 3-byte message gets this byte and 52 zeros to reach 56, and the 8 length bytes then complete
  // the block. At 60 bytes the zeros run on into a second block, up to 120.
  Absorb(*context, &one, 1);
  const unsigned char zero = 0;
  while (context->bytes % 64 != 56) Absorb(*context, &zero, 1);
  unsigned char length[8];
  for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(bits >> (8 * i));
  Absorb(*context, length, 8);
  for (int i = 0; i < 4; ++i) {
    // Writes 16 bytes, low byte of each word first, so digest must have room for them.
    for (int j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<unsigned char>(context->state[i] >> (8 * j));
  }
  if (size) *size = 16;
  // Further Update or Final calls return 0 until Init is called again.
  context->ready = false;
  return 1;
}
