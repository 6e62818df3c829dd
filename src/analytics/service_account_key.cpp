/*
 * Opens a password-protected PKCS#12 file and signs data with the RSA key inside. Open returns
 * either a key object or a Failure with a readable reason, whereas signing reports its errors by
 * throwing. OpenSSL's error queue is shared by the calls of a thread, so it is emptied around them
 * to keep an old error out of a new message.
 */
#include "analytics/service_account_key.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace cf {

// Owns the OpenSSL key and frees it; EVP_PKEY_free accepts null, so an empty one may be destroyed
// too.
struct ServiceAccountKey::Key {
  EVP_PKEY* pkey = nullptr;
  ~Key() { EVP_PKEY_free(pkey); }
};

namespace {

/// Key files written by older tools use ciphers (RC2, 3DES with SHA-1) that OpenSSL keeps in its
/// legacy provider. Loading it once for the process, with the default provider beside it, lets
/// those open too; where it is not installed only the current ciphers open.
void LoadLegacyCiphers() {
  static const bool loaded = [] {
    // Loading any provider explicitly turns off OpenSSL's automatic loading of the default one, so
    // it has to be named here as well.
    OSSL_PROVIDER_load(nullptr, "default");
    return OSSL_PROVIDER_load(nullptr, "legacy") != nullptr;
  }();
  (void)loaded;
}

std::string OpenSslReason() {
  // Takes the earliest queued error, usually the cause, and discards those that followed it.
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "unknown reason";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

}  // namespace

ServiceAccountKey::ServiceAccountKey(std::unique_ptr<Key> opened) : key(std::move(opened)) {}
// Defaulted here, where Key is complete, because unique_ptr needs the full type to delete it.
ServiceAccountKey::~ServiceAccountKey() = default;
ServiceAccountKey::ServiceAccountKey(ServiceAccountKey&&) noexcept = default;
ServiceAccountKey& ServiceAccountKey::operator=(ServiceAccountKey&&) noexcept = default;

std::variant<ServiceAccountKey, ServiceAccountKey::Failure> ServiceAccountKey::Open(
    const std::filesystem::path& file, const std::string& password) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Failure{"cannot read " + file.string(), true};
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  LoadLegacyCiphers();
  ERR_clear_error();
  // d2i_PKCS12 advances the pointer it is given, so it gets one of its own.
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  PKCS12* container = d2i_PKCS12(nullptr, &data, static_cast<long>(bytes.size()));
  if (!container)
    return Failure{file.string() + " is no PKCS#12 key file (" + OpenSslReason() + ")"};
  // Checked apart from the parsing so that a wrong password gets its own message. A container
  // without a MAC goes straight on to PKCS12_parse.
  if (PKCS12_mac_present(container) && !PKCS12_verify_mac(container, password.c_str(), -1)) {
    PKCS12_free(container);
    ERR_clear_error();
    return Failure{"the password of the key file " + file.string() +
                   " is wrong: check the keyFilePassword setting"};
  }
  EVP_PKEY* pkey = nullptr;
  X509* certificate = nullptr;
  const int parsed = PKCS12_parse(container, password.c_str(), &pkey, &certificate, nullptr);
  PKCS12_free(container);
  X509_free(certificate);
  // Parsing can succeed on a container that holds no private key, so the pointer is tested too.
  if (!parsed || !pkey) {
    EVP_PKEY_free(pkey);
    return Failure{"the key file " + file.string() + " cannot be opened (" + OpenSslReason() + ")"};
  }
  auto opened = std::make_unique<Key>();
  opened->pkey = pkey;
  return ServiceAccountKey(std::move(opened));
}

std::string ServiceAccountKey::SignSha256(std::string_view data) const {
  // A key of another kind could sign as well, but the result would not be the RSA signature that
  // RS256 calls for.
  if (EVP_PKEY_get_base_id(key->pkey) != EVP_PKEY_RSA)
    throw std::runtime_error("the service account's key is no RSA key");
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  size_t size = 0;
  std::string signature;
  bool signedOk =
      EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key->pkey) == 1 &&
      EVP_DigestSign(context, nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()),
                     data.size()) == 1;
  if (signedOk) {
    // The first call, without a buffer, gave the largest possible size; the second sets the true
    // one, to which the text is then cut. A 2048-bit key gives 256 bytes.
    signature.resize(size);
    signedOk =
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    signature.resize(size);
  }
  EVP_MD_CTX_free(context);
  if (!signedOk) throw std::runtime_error("signing failed (" + OpenSslReason() + ")");
  return signature;
}

}  // namespace cf
