#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace cf {

/// Thrown when encrypted bytes cannot be deciphered: a length that is not a whole number of
/// blocks, or padding that does not check out (damaged data or the wrong key).
class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The Rijndael cipher with a 256-bit block and a 256-bit key (14 rounds). This is not AES, whose
/// block is 128 bits. The state is 8 columns of 4 bytes, filled column by column; rows 1, 2 and 3
/// shift by 1, 3 and 4 columns.
class Rijndael256 {
 public:
  static constexpr size_t kBlockSize = 32;
  static constexpr size_t kKeySize = 32;
  using Block = std::array<uint8_t, kBlockSize>;
  using Key = std::array<uint8_t, kKeySize>;

  explicit Rijndael256(const Key& key);

  Block EncryptBlock(const Block& plain) const;
  Block DecryptBlock(const Block& cipher) const;

 private:
  static constexpr int kRounds = 14;
  static constexpr int kColumns = 8;
  /// The round keys, one block a round and one before the first, as 4-byte words.
  std::array<std::array<uint8_t, 4>, kColumns*(kRounds + 1)> roundKeys{};
};

/// Encrypts in CBC mode with PKCS#7 padding: the result is a whole number of blocks, one more
/// than the text fills when it fills the last one exactly.
std::vector<uint8_t> EncryptCbc(const Rijndael256::Key& key, const Rijndael256::Block& iv,
                                std::span<const uint8_t> plain);
/// The inverse of EncryptCbc; throws CipherError when `cipher` is no whole number of blocks or
/// its padding is wrong.
std::vector<uint8_t> DecryptCbc(const Rijndael256::Key& key, const Rijndael256::Block& iv,
                                std::span<const uint8_t> cipher);

}  // namespace cf
