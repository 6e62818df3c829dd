/*
 * Checks the block cipher, its chained mode and the text encryption built on them, from the inside
 * out. The cipher is compared with a known answer, the chained mode with its padding rule, and the
 * text layer by round trips and by damaged input. A message carries its own salt and vector in
 * front of the cipher text, so reading it back takes just the message and the pass phrase. That
 * phrase is state of the running engine, which is why an engine has to exist before it is set.
 */
#include "toolkit/pellix_encryption.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "toolkit/rijndael.h"

namespace cf {
namespace {

// Turns two hex digits into one byte, so "2b7e" gives 0x2b, 0x7e. The text must hold at least 2 *
// N digits, 64 for a key of 32 bytes, because the loop does not look for its end.
template <size_t N>
std::array<uint8_t, N> FromHex(const char* hex) {
  std::array<uint8_t, N> bytes{};
  for (size_t i = 0; i < N; ++i)
    bytes[i] = static_cast<uint8_t>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
  return bytes;
}

// A round trip alone would also pass with a wrong but reversible cipher, so both directions are
// held against a fixed answer. A block of 256 bits is outside AES, whose blocks have 128.
TEST(Rijndael256, GivesThePublishedAnswerForA256BitBlockAndKey) {
  const auto key = FromHex<32>("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe");
  const auto plain =
      FromHex<32>("3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8");
  const auto cipher =
      FromHex<32>("a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a");
  const Rijndael256 rijndael(key);
  EXPECT_EQ(rijndael.EncryptBlock(plain), cipher);
  EXPECT_EQ(rijndael.DecryptBlock(cipher), plain);
}

TEST(Rijndael256, CbcPadsToWholeBlocksAndRefusesBrokenInput) {
  Rijndael256::Key key{};
  Rijndael256::Block iv{};
  key[0] = 7;
  iv[5] = 9;
  // The lengths lie on both sides of a block boundary. Padding is added even to whole blocks: 31
  // bytes give 32, but 32 give 64, and 100 give 128. An empty text still becomes one block.
  for (size_t length : {0u, 1u, 31u, 32u, 33u, 100u}) {
    std::vector<uint8_t> plain(length);
    for (size_t i = 0; i < length; ++i) plain[i] = static_cast<uint8_t>(i * 37);
    const std::vector<uint8_t> cipher = EncryptCbc(key, iv, plain);
    EXPECT_EQ(cipher.size(), (length / 32 + 1) * 32) << length;
    EXPECT_EQ(DecryptCbc(key, iv, cipher), plain) << length;
  }
  // Forty bytes are padded to 64, so the first 63 are no whole number of blocks. The empty input
  // fails too, since even an empty text encrypts to a block of padding.
  const std::vector<uint8_t> cipher = EncryptCbc(key, iv, std::vector<uint8_t>(40, 1));
  EXPECT_THROW(DecryptCbc(key, iv, std::span(cipher).first(63)), CipherError);
  EXPECT_THROW(DecryptCbc(key, iv, {}), CipherError);
  Rijndael256::Key other = key;
  other[31] ^= 1;
  EXPECT_THROW(DecryptCbc(other, iv, cipher), CipherError);
}

struct PellixEncryptionTest : ::testing::Test {
  PellixEncryptionTest() {
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level == LogLevel::Error) errors.push_back(entry.message);
    });
    // Set in the body, after the members are built, because the phrase is kept with the engine and
    // needs one to exist.
    PellixEncryption::SetPassPhrase("0123456789abcdef0123456789abcdef");
  }

  Engine engine{{.echoLog = false}};
  std::vector<std::string> errors;
};

TEST_F(PellixEncryptionTest, EachMessageHasItsOwnSaltAndVectorAndReadsBack) {
  const std::string text = "Lava \xE2\x99\xA8 level 12";
  // The same text is encrypted twice under one phrase. The results differ because of the fresh
  // salt and vector, and both still decrypt, which shows that nothing from the last call is
  // remembered.
  const std::string first = PellixEncryption::Encrypt(text);
  const std::string second = PellixEncryption::Encrypt(text);
  EXPECT_NE(first, second);
  EXPECT_EQ(PellixEncryption::Decrypt(first), text);
  EXPECT_EQ(PellixEncryption::Decrypt(second), text);
  // Salt, vector and one block of padding: 96 bytes, 128 characters of Base64.
  const std::string empty = PellixEncryption::Encrypt("");
  EXPECT_EQ(empty.size(), 128u);
  EXPECT_EQ(PellixEncryption::Decrypt(empty), "");
  EXPECT_TRUE(errors.empty());
}

TEST_F(PellixEncryptionTest, AnotherPassPhraseOrDamagedTextIsLoggedAndThrown) {
  const std::string encrypted = PellixEncryption::Encrypt("coins: 1200");
  PellixEncryption::SetPassPhrase("another phrase of thirty-two ch.");
  EXPECT_THROW(PellixEncryption::Decrypt(encrypted), CipherError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("[drune]: padding is invalid")) << errors[0];

  const std::string tooShort = encrypted.substr(0, 88);  // 66 bytes: no block after the vector
  const std::string notBase64 = "%" + encrypted.substr(1);
  // The message is one block long, 96 bytes or 128 characters. Cutting one leaves 127, which is
  // not a multiple of four and so no complete Base64. All three damaged forms are reported as a
  // bad argument, not as a cipher error.
  const std::string truncated = encrypted.substr(0, encrypted.size() - 1);
  for (const std::string& damaged : {tooShort, notBase64, truncated})
    EXPECT_THROW(PellixEncryption::Decrypt(damaged), std::invalid_argument) << damaged;
  // One entry from the wrong phrase and one for each damaged text: failures are logged as well as
  // thrown.
  EXPECT_EQ(errors.size(), 4u);
}

TEST_F(PellixEncryptionTest, WithoutAPassPhraseNothingIsEncrypted) {
  PellixEncryption::SetPassPhrase("");
  EXPECT_FALSE(PellixEncryption::HasPassPhrase());
  EXPECT_THROW(PellixEncryption::Encrypt("x"), MissingPassPhraseError);
  EXPECT_EQ(errors.size(), 1u);
}

TEST(PellixEncryption, ThePassPhraseBelongsToTheEngine) {
  // Held in an optional so that the engine can be ended and built anew inside one test; reset
  // destroys the first before emplace makes the second.
  std::optional<Engine> engine(std::in_place, EngineOptions{.echoLog = false});
  PellixEncryption::SetPassPhrase("0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(PellixEncryption::HasPassPhrase());
  engine.reset();
  engine.emplace(EngineOptions{.echoLog = false});  // a restart
  EXPECT_FALSE(PellixEncryption::HasPassPhrase());
}

TEST(PellixEncryption, RandomEntropyIs32FreshBytes) {
  Engine engine{{.echoLog = false}};
  const std::vector<uint8_t> a = PellixEncryption::Generate256BitsOfRandomEntropy();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, PellixEncryption::Generate256BitsOfRandomEntropy());
}

}  // namespace
}  // namespace cf
