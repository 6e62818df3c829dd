#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cf {

/// Thrown when text is to be encrypted or decrypted before a pass phrase was handed in.
class MissingPassPhraseError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

/// Turns a short text into a self-contained encrypted text and back. Each message gets a fresh
/// random salt and initialisation vector; its key is PBKDF2 with HMAC-SHA1 (1000 iterations, 32
/// bytes) over the pass phrase's UTF-8 bytes and the salt; the cipher is Rijndael with a 256-bit
/// block and key, in CBC mode with PKCS#7 padding. The encrypted text is the standard Base64 of
/// salt (32 bytes) + vector (32 bytes) + cipher text, so only the same pass phrase reads it back.
///
/// The pass phrase is the application's `passPhrase` setting, which the application hands in with
/// SetPassPhrase; there is no built-in one. It belongs to the engine in use, so a new engine starts
/// without it. Every failure is logged under "drune" and thrown on.
namespace PellixEncryption {

/// Sets the pass phrase of the engine in use; empty clears it.
void SetPassPhrase(std::string_view passPhrase);
bool HasPassPhrase();

/// Throws MissingPassPhraseError without a pass phrase.
std::string Encrypt(std::string_view plainText);
/// Throws std::invalid_argument for text that is not Base64 or too short to hold a salt, a vector
/// and one block, CipherError when the padding does not check out (damaged text or another pass
/// phrase), and MissingPassPhraseError without a pass phrase.
std::string Decrypt(std::string_view cipherText);

/// 32 bytes from the system's cryptographic random source.
std::vector<uint8_t> Generate256BitsOfRandomEntropy();

}  // namespace PellixEncryption

}  // namespace cf
