/*
 * Encrypts and decrypts text under a pass phrase kept per engine. Both directions copy the pass
 * phrase out of its slot, derive a key from it and the message's salt, and leave the block work to
 * EncryptCbc and DecryptCbc. SetPassPhrase has to run first on the current engine, or both throw
 * before they look at their input.
 */
#include "toolkit/pellix_encryption.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>

#include "engine/core/engine.h"
#include "toolkit/base64.h"
#include "toolkit/drune_log.h"
#include "toolkit/rijndael.h"

namespace cf::PellixEncryption {

namespace {

// Decrypt cuts the message by these sizes, while Encrypt writes whatever length
// Generate256BitsOfRandomEntropy returns, so all of them must stay at 32 together.
constexpr size_t kSaltSize = 32;
constexpr size_t kVectorSize = Rijndael256::kBlockSize;
// The count is not stored in the message, so changing it derives a different key for texts
// encrypted earlier.
constexpr int kIterations = 1000;

/// The engine's pass phrase. Guarded, as encryption may run off the main thread.
struct PassPhraseSlot {
  std::mutex lock;
  std::string passPhrase;
};

PassPhraseSlot& Slot() { return Engine::Current().Static<PassPhraseSlot>(); }

// Returns a copy, so the lock covers only the read and is released before the slow key derivation
// starts.
std::string PassPhrase() {
  PassPhraseSlot& slot = Slot();
  std::lock_guard hold(slot.lock);
  if (slot.passPhrase.empty())
    throw MissingPassPhraseError(
        "no pass phrase: set the passPhrase setting, which the application hands to "
        "PellixEncryption::SetPassPhrase");
  return slot.passPhrase;
}

Rijndael256::Key DeriveKey(const std::string& passPhrase, std::span<const uint8_t> salt) {
  Rijndael256::Key key{};
  if (PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                             static_cast<int>(salt.size()), kIterations,
                             static_cast<int>(key.size()), key.data()) != 1)
    throw std::runtime_error("the key could not be derived from the pass phrase");
  return key;
}

// Needs at least 32 bytes. Encrypt passes a fresh 32-byte vector, and Decrypt checks the message
// length first.
Rijndael256::Block VectorOf(std::span<const uint8_t> bytes) {
  Rijndael256::Block vector;
  std::copy_n(bytes.begin(), vector.size(), vector.begin());
  return vector;
}

/// Logs what `work` throws, and throws it on.
template <class F>
auto Logged(F&& work) {
  try {
    return work();
  } catch (const std::exception& error) {
    DruneLog::LogError(error);
    // The bare throw keeps the exception's own type, so callers can still catch CipherError or
    // MissingPassPhraseError.
    throw;
  }
}

}  // namespace

void SetPassPhrase(std::string_view passPhrase) {
  PassPhraseSlot& slot = Slot();
  std::lock_guard hold(slot.lock);
  slot.passPhrase = passPhrase;
}

bool HasPassPhrase() {
  PassPhraseSlot& slot = Slot();
  std::lock_guard hold(slot.lock);
  return !slot.passPhrase.empty();
}

std::vector<uint8_t> Generate256BitsOfRandomEntropy() {
  std::vector<uint8_t> bytes(32);
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("the system's random source failed");
  return bytes;
}

std::string Encrypt(std::string_view plainText) {
  return Logged([&] {
    const std::string passPhrase = PassPhrase();
    const std::vector<uint8_t> salt = Generate256BitsOfRandomEntropy();
    const std::vector<uint8_t> vector = Generate256BitsOfRandomEntropy();
    const auto* text = reinterpret_cast<const uint8_t*>(plainText.data());
    const std::vector<uint8_t> cipher = EncryptCbc(DeriveKey(passPhrase, salt), VectorOf(vector),
                                                   std::span(text, plainText.size()));
    // The salt and vector travel unencrypted in front, since Decrypt needs both before it can
    // decipher anything.
    std::vector<uint8_t> message = salt;
    message.insert(message.end(), vector.begin(), vector.end());
    message.insert(message.end(), cipher.begin(), cipher.end());
    return Base64::Encode(message);
  });
}

std::string Decrypt(std::string_view cipherText) {
  return Logged([&] {
    const std::string passPhrase = PassPhrase();
    const std::optional<std::vector<uint8_t>> decoded = Base64::Decode(cipherText);
    if (!decoded) throw std::invalid_argument("the encrypted text is not Base64");
    const std::vector<uint8_t>& message = *decoded;
    // The least is 32 + 32 + 32 = 96 bytes, because even an empty text is padded to one block. The
    // check also keeps the span cuts below within the message.
    if (message.size() < kSaltSize + kVectorSize + Rijndael256::kBlockSize)
      throw std::invalid_argument("the encrypted text is too short");
    const std::span<const uint8_t> bytes(message);
    const std::vector<uint8_t> plain = DecryptCbc(DeriveKey(passPhrase, bytes.first(kSaltSize)),
                                                  VectorOf(bytes.subspan(kSaltSize, kVectorSize)),
                                                  bytes.subspan(kSaltSize + kVectorSize));
    return std::string(plain.begin(), plain.end());
  });
}

}  // namespace cf::PellixEncryption
