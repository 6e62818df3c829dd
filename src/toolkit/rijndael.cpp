/*
 * Implements the Rijndael block cipher with 32-byte blocks, and CBC chaining with padding on top
 * of it. The substitution tables are computed at compile time from the field arithmetic, and the
 * constructor expands the key into round keys. The block functions then only read those keys, so
 * one object serves a whole message. Decryption undoes the encryption steps in reverse order with
 * inverse tables, so a change to one direction needs its counterpart in the other.
 */
#include "toolkit/rijndael.h"

#include <algorithm>

namespace cf {

namespace {

// Arithmetic in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.

constexpr uint8_t Double(uint8_t a) {
  // A bit shifted out of the byte is folded back in by the reduction: 0x80 becomes 0x1B, while
  // 0x57 simply becomes 0xAE.
  return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
}

// Adds up, by XOR, the doublings of `a` that match the set bits of `b`: for 0x57 times 0x03 that
// is 0x57 ^ 0xAE = 0xF9.
constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  for (; b; b >>= 1, a = Double(a))
    if (b & 1) product ^= a;
  return product;
}

constexpr uint8_t RotateLeft(uint8_t a, int bits) {
  return static_cast<uint8_t>((a << bits) | (a >> (8 - bits)));
}

/// The substitution box: the multiplicative inverse (0 for 0), then the affine map.
constexpr std::array<uint8_t, 256> MakeSubstitution() {
  std::array<uint8_t, 256> box{};
  for (int x = 0; x < 256; ++x) {
    uint8_t inverse = 0;
    // Tries every candidate, which costs nothing at run time as the table is a constant. Zero has
    // no inverse and skips the search, so its entry becomes 0x63.
    for (int y = 1; x != 0 && y < 256; ++y)
      if (Multiply(static_cast<uint8_t>(x), static_cast<uint8_t>(y)) == 1) {
        inverse = static_cast<uint8_t>(y);
        break;
      }
    box[x] = inverse ^ RotateLeft(inverse, 1) ^ RotateLeft(inverse, 2) ^ RotateLeft(inverse, 3) ^
             RotateLeft(inverse, 4) ^ 0x63;
  }
  return box;
}

// Relies on the box being a permutation: each value occurs once, so every slot of the inverse is
// filled.
constexpr std::array<uint8_t, 256> MakeInverse(const std::array<uint8_t, 256>& box) {
  std::array<uint8_t, 256> inverse{};
  for (int x = 0; x < 256; ++x) inverse[box[x]] = static_cast<uint8_t>(x);
  return inverse;
}

constexpr std::array<uint8_t, 256> kSubstitution = MakeSubstitution();
constexpr std::array<uint8_t, 256> kInverseSubstitution = MakeInverse(kSubstitution);
// Stops the build if the field arithmetic goes wrong, checking the zero case and one ordinary
// entry.
static_assert(kSubstitution[0x00] == 0x63 && kSubstitution[0x53] == 0xED);

/// How far each row of the state turns left: 0, 1, 3 and 4 columns for a 256-bit block.
constexpr int kRowShift[4] = {0, 1, 3, 4};
constexpr int kColumns = 8;

/// The state: byte `row + 4 * column` of the block is at row `row`, column `column`.
using State = Rijndael256::Block;
uint8_t& At(State& state, int row, int column) { return state[row + 4 * column]; }

void SubBytes(State& state, const std::array<uint8_t, 256>& box) {
  for (uint8_t& byte : state) byte = box[byte];
}

void ShiftRows(State& state, bool inverse) {
  for (int row = 1; row < 4; ++row) {
    // The row is built aside, since writing in place would overwrite bytes that later columns
    // still need.
    uint8_t turned[kColumns];
    for (int column = 0; column < kColumns; ++column) {
      // Row 2 turns by 3: encrypting, column 6 takes column 9 % 8 = 1; decrypting, column 1 takes
      // 1 - 3 + 8 = 6. Adding kColumns keeps the index from going negative, which % would not
      // mend.
      const int from = inverse ? column - kRowShift[row] + kColumns : column + kRowShift[row];
      turned[column] = At(state, row, from % kColumns);
    }
    for (int column = 0; column < kColumns; ++column) At(state, row, column) = turned[column];
  }
}

/// Multiplies each column by the fixed polynomial with coefficients `c` (rotated for each row).
void MixColumns(State& state, const uint8_t (&c)[4]) {
  for (int column = 0; column < kColumns; ++column) {
    // All four results need the column's old bytes, so they are copied before the first is
    // overwritten.
    uint8_t a[4];
    for (int row = 0; row < 4; ++row) a[row] = At(state, row, column);
    for (int row = 0; row < 4; ++row)
      At(state, row, column) = Multiply(a[row], c[0]) ^ Multiply(a[(row + 1) % 4], c[1]) ^
                               Multiply(a[(row + 2) % 4], c[2]) ^ Multiply(a[(row + 3) % 4], c[3]);
  }
}

// These two sets undo each other: mixing with one and then the other gives the column back.
constexpr uint8_t kMix[4] = {0x02, 0x03, 0x01, 0x01};
constexpr uint8_t kInverseMix[4] = {0x0E, 0x0B, 0x0D, 0x09};

}  // namespace

// The first eight words are the key itself; each later word is the one eight places back XORed
// with the word just before it, which is transformed first at every fourth position.
Rijndael256::Rijndael256(const Key& key) {
  constexpr int keyWords = static_cast<int>(kKeySize / 4);
  for (int i = 0; i < keyWords; ++i)
    for (int b = 0; b < 4; ++b) roundKeys[i][b] = key[4 * i + b];
  uint8_t roundConstant = 0x01;
  for (int i = keyWords; i < static_cast<int>(roundKeys.size()); ++i) {
    std::array<uint8_t, 4> word = roundKeys[i - 1];
    if (i % keyWords == 0) {
      std::rotate(word.begin(), word.begin() + 1, word.end());
      for (uint8_t& byte : word) byte = kSubstitution[byte];
      word[0] ^= roundConstant;
      // Doubling in the field gives 0x01, 0x02, 0x04 and so on, with 0x1B following 0x80.
      roundConstant = Double(roundConstant);
    } else if (i % keyWords == 4) {  // the extra step of keys longer than six words
      for (uint8_t& byte : word) byte = kSubstitution[byte];
    }
    for (int b = 0; b < 4; ++b) roundKeys[i][b] = roundKeys[i - keyWords][b] ^ word[b];
  }
}

namespace {

// Round r uses words 8r to 8r + 7, so round 2 takes 16 to 23. XOR is its own inverse, so both
// directions share this step.
template <class RoundKeys>
void AddRoundKey(State& state, const RoundKeys& keys, int round) {
  for (int column = 0; column < kColumns; ++column)
    for (int row = 0; row < 4; ++row)
      At(state, row, column) ^= keys[round * kColumns + column][row];
}

}  // namespace

Rijndael256::Block Rijndael256::EncryptBlock(const Block& plain) const {
  State state = plain;
  AddRoundKey(state, roundKeys, 0);
  for (int round = 1; round <= kRounds; ++round) {
    SubBytes(state, kSubstitution);
    ShiftRows(state, false);
    // The last round leaves out the mixing, which is why DecryptBlock starts without undoing one.
    if (round < kRounds) MixColumns(state, kMix);
    AddRoundKey(state, roundKeys, round);
  }
  return state;
}

Rijndael256::Block Rijndael256::DecryptBlock(const Block& cipher) const {
  State state = cipher;
  AddRoundKey(state, roundKeys, kRounds);
  for (int round = kRounds - 1; round >= 0; --round) {
    ShiftRows(state, true);
    SubBytes(state, kInverseSubstitution);
    AddRoundKey(state, roundKeys, round);
    // Mixing is undone after the round key is removed, the reverse of the encrypting order. Key 0
    // was added before any mixing, so nothing is left to undo there.
    if (round > 0) MixColumns(state, kInverseMix);
  }
  return state;
}

std::vector<uint8_t> EncryptCbc(const Rijndael256::Key& key, const Rijndael256::Block& iv,
                                std::span<const uint8_t> plain) {
  constexpr size_t size = Rijndael256::kBlockSize;
  const Rijndael256 cipher(key);
  const size_t padding = size - plain.size() % size;  // 1 to 32: a full block when it fits
  std::vector<uint8_t> out(plain.begin(), plain.end());
  // Each padding byte holds the padding's length, so a 5-byte text gets 27 bytes of value 27.
  out.insert(out.end(), padding, static_cast<uint8_t>(padding));
  Rijndael256::Block chained = iv;
  for (size_t at = 0; at < out.size(); at += size) {
    for (size_t i = 0; i < size; ++i) chained[i] ^= out[at + i];
    // The result is both this block's output and the value XORed into the next block; the first
    // block uses `iv` instead.
    chained = cipher.EncryptBlock(chained);
    std::copy(chained.begin(), chained.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return out;
}

std::vector<uint8_t> DecryptCbc(const Rijndael256::Key& key, const Rijndael256::Block& iv,
                                std::span<const uint8_t> cipher) {
  constexpr size_t size = Rijndael256::kBlockSize;
  // EncryptCbc yields at least one block, so empty input is refused too; reading the last byte
  // below depends on that.
  if (cipher.empty() || cipher.size() % size != 0)
    throw CipherError("the encrypted data is not a whole number of 32-byte blocks");
  const Rijndael256 decipher(key);
  std::vector<uint8_t> out(cipher.size());
  Rijndael256::Block previous = iv;
  for (size_t at = 0; at < cipher.size(); at += size) {
    Rijndael256::Block block;
    std::copy_n(cipher.begin() + static_cast<std::ptrdiff_t>(at), size, block.begin());
    const Rijndael256::Block plain = decipher.DecryptBlock(block);
    for (size_t i = 0; i < size; ++i) out[at + i] = plain[i] ^ previous[i];
    // The chain runs over the cipher text, so the undeciphered block is kept, not `plain`.
    previous = block;
  }
  const uint8_t padding = out.back();
  // The range is tested first, so that stepping back by `padding` cannot pass the start of `out`,
  // which holds at least 32 bytes.
  const bool padded =
      padding >= 1 && padding <= size &&
      std::all_of(out.end() - padding, out.end(), [padding](uint8_t b) { return b == padding; });
  if (!padded)
    throw CipherError("padding is invalid: the data is damaged or the pass phrase is wrong");
  out.erase(out.end() - padding, out.end());
  return out;
}

}  // namespace cf
