#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace cf {

/// The private key of a service account, opened from its PKCS#12 key file. Signing is safe from
/// any thread; the key is immutable once opened.
class ServiceAccountKey {
 public:
  ~ServiceAccountKey();
  ServiceAccountKey(ServiceAccountKey&&) noexcept;
  ServiceAccountKey& operator=(ServiceAccountKey&&) noexcept;

  /// Why a key file did not open. `missing` tells a file that could not be read from one that
  /// was read and refused.
  struct Failure {
    std::string message;
    bool missing = false;
  };

  /// Opens the PKCS#12 file at `file` with `password`, in the current ciphers or the older
  /// ones. Never puts the password in a message.
  static std::variant<ServiceAccountKey, Failure> Open(const std::filesystem::path& file,
                                                       const std::string& password);

  /// The RSA PKCS#1 v1.5 signature with SHA-256 of `data`; throws std::runtime_error when the
  /// key cannot sign (it is no RSA key).
  std::string SignSha256(std::string_view data) const;

 private:
  struct Key;
  explicit ServiceAccountKey(std::unique_ptr<Key> key);
  std::unique_ptr<Key> key;
};

}  // namespace cf
