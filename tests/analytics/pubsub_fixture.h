/*
 * Plays both remote ends of a publish, so that a test can choose how each one replies and then
 * look at what arrived. Constructing the fixture installs the routes, starts the servers and
 * creates an engine; a test then calls Start, sends events and steps the engine until the topic
 * server has seen them. Handlers run on server threads, so the scripted answers are atomics and
 * the recorded strings sit behind one mutex. What the token handler finds wrong is stored and
 * becomes a test failure in the destructor, which also searches the log for secrets.
 */
#pragma once

// A publisher against loopback servers: a token endpoint that checks each assertion's signature
// with the service account's public key, and a topic endpoint; the key file is made here.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "analytics/http_client_manager.h"
#include "analytics/pubsub_wrapper.h"
#include "engine/core/json.h"
#include "engine/scene/world.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"
#include "toolkit/base64.h"

namespace cf::test {

/// An RSA key with a certificate, written as a PKCS#12 file.
class ServiceAccountKeyPair {
 public:
  // A fresh key for each fixture, and so for each test. The destructor frees it, which is why
  // copying is deleted: two owners would free the same key twice.
  ServiceAccountKeyPair() : key(EVP_RSA_gen(2048)) {}
  ~ServiceAccountKeyPair() { EVP_PKEY_free(key); }
  ServiceAccountKeyPair(const ServiceAccountKeyPair&) = delete;
  ServiceAccountKeyPair& operator=(const ServiceAccountKeyPair&) = delete;

  /// `legacy`: the older ciphers (RC2 and triple DES with SHA-1) that older tools write.
  /// Whether those can be written here at all: OpenSSL's legacy provider is installed.
  static bool CanWriteLegacy() {
    // A throwaway context keeps the probe from changing which providers the process has loaded.
    // After the unload the pointer serves only as a yes or no.
    OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
    OSSL_PROVIDER* old = OSSL_PROVIDER_load(context, "legacy");
    if (old) OSSL_PROVIDER_unload(old);
    OSSL_LIB_CTX_free(context);
    return old != nullptr;
  }
  // Returns void because ASSERT_NE needs that; a failed assertion leaves this method, not the test
  // that called it. An existing file is replaced.
  void Write(const std::filesystem::path& file, const std::string& password,
             bool legacy = false) const {
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    // Valid for one hour of real time. X509_gmtime_adj reads the system clock, not the fixture's
    // `now`.
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    // The certificate must carry this key, since PKCS12_create refuses a certificate and a private
    // key that do not match.
    X509_set_pubkey(certificate, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("analytics"), -1, -1, 0);
    // Issuer and subject are the same, so the certificate is self-signed. The signing comes last
    // because the signature covers the fields set above.
    X509_set_issuer_name(certificate, X509_get_subject_name(certificate));
    X509_sign(certificate, key, EVP_sha256());
    PKCS12* container = nullptr;
    if (legacy) {
      // Made in a library context of its own, so that the process's default one is left as the
      // code under test finds it.
      OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
      // Loading a provider by hand turns off the automatic loading of the default one, so both are
      // named: triple DES and SHA-1 come from "default", RC2 from "legacy". If "legacy" does not
      // load, `container` stays null and the assertion below reports it.
      OSSL_PROVIDER* base = OSSL_PROVIDER_load(context, "default");
      OSSL_PROVIDER* old = OSSL_PROVIDER_load(context, "legacy");
      if (old)
        container = PKCS12_create_ex(password.c_str(), "privatekey", key, certificate, nullptr,
                                     NID_pbe_WithSHA1And3_Key_TripleDES_CBC,
                                     NID_pbe_WithSHA1And40BitRC2_CBC, 0, 0, 0, context, nullptr);
      if (old) OSSL_PROVIDER_unload(old);
      OSSL_PROVIDER_unload(base);
      OSSL_LIB_CTX_free(context);
    } else {
      // The zeros let OpenSSL choose its own ciphers and iteration counts.
      container =
          PKCS12_create(password.c_str(), "privatekey", key, certificate, nullptr, 0, 0, 0, 0, 0);
    }
    ASSERT_NE(container, nullptr) << "cannot make the key file";
    // fopen makes no folders, and the key file lies one level below the temporary folder.
    std::filesystem::create_directories(file.parent_path());
    FILE* out = std::fopen(file.c_str(), "wb");
    i2d_PKCS12_fp(out, container);
    std::fclose(out);
    PKCS12_free(container);
    X509_free(certificate);
  }

  // Checks an RSA signature over SHA-256, which is what RS256 names. Only a result of exactly 1
  // counts: a mismatch and an error, such as a signature of the wrong length, both give false.
  bool Verifies(const std::string& data, const std::string& signature) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool good =
        EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key) == 1 &&
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()),
                         signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                         data.size()) == 1;
    EVP_MD_CTX_free(context);
    return good;
  }

 private:
  EVP_PKEY* key;
};

/// The value of the request header `name`, or empty.
inline std::string Header(const httplib::Headers& headers, const std::string& name) {
  // httplib compares header names without regard to case, so "authorization" is found under
  // "Authorization".
  const auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

// Turns the URL alphabet back into the standard one and restores the padding before decoding:
// "-_8" becomes "+/8=", which gives the bytes FB FF. Undecodable text yields a marker that shows
// up in the failure message.
inline std::string FromBase64Url(std::string text) {
  for (char& c : text) c = c == '-' ? '+' : c == '_' ? '/' : c;
  while (text.size() % 4) text += '=';
  const auto bytes = Base64::Decode(text);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<not base64>");
}

struct PubSubFixture : ::testing::Test {
  enum class Answer { Good, ErrorStatus, NoToken };

  static constexpr const char* kPassword = "s3cret-Pa55";
  static constexpr const char* kAccount = "events@analytics.example";
  static constexpr const char* kScope = "https://scopes.example/auth/pubsub";
  static constexpr int64_t kStart = 1'900'000'000;  ///< Past 2038: 64-bit seconds.

  TempDir data;
  // Built from `data`, which therefore has to be declared before it.
  std::filesystem::path keyFile = data / "PubSubGCP" / "service.p12";
  ServiceAccountKeyPair keyPair;
  LoopbackServer tokens, topics;
  // Tests change these two while the servers run; each request reads the value current at that
  // moment.
  std::atomic<Answer> tokenAnswer = Answer::Good;
  std::atomic<int> topicStatus = 200;
  // Numbers the tokens, so a publish shows which one it carried: the first is "tok-1", the second
  // "tok-2". NewEngine does not reset it.
  std::atomic<int> tokensGiven = 0;

  std::mutex lock;  ///< Guards what the servers and the log record.
  std::vector<std::string> assertions, claims, problems, logLines;

  std::atomic<int64_t> now = kStart * 1000;
  std::unique_ptr<Engine> engine;

  PubSubFixture() {
    // The assertion is checked before the answer is chosen, so a bad one is noted even when the
    // test asked for a failure.
    tokens.Routes().Post(
        "/oauth2/v4/token", [this](const httplib::Request& request, httplib::Response& response) {
          CheckAssertion(request);
          if (tokenAnswer == Answer::ErrorStatus) return void(response.status = 500);
          if (tokenAnswer == Answer::NoToken)
            return response.set_content(R"({"error":"invalid_grant"})", "application/json");
          response.set_content(R"({"access_token":"tok-)" + std::to_string(++tokensGiven) +
                                   R"(","expires_in":3300,"token_type":"Bearer"})",
                               "application/json");
        });
    topics.Routes().Post(".*", [this](const httplib::Request&, httplib::Response& response) {
      response.status = topicStatus;
      response.set_content("{}", "application/json");
    });
    tokens.Start();
    topics.Start();
    NewEngine();
  }

  /// Ends the engine in use, if any (a quit), and starts another on the same clock.
  void NewEngine() {
    // Reset first, because assigning alone would build the new engine while the old one still
    // lived. Recorded requests, claims and log lines carry over.
    engine.reset();
    engine = std::make_unique<Engine>(
        EngineOptions{.wallClock = [this] { return now.load(); }, .echoLog = false});
    World::Of(*engine);
    engine->Logger().AddListener(this, [this](const LogEntry& entry) {
      std::lock_guard hold(lock);
      logLines.push_back(entry.message);
    });
  }

  ~PubSubFixture() override {
    // Done before the lock is taken: a line logged during the shutdown goes through the listener,
    // which locks the same non-recursive mutex.
    engine.reset();
    // Whatever a test did, no secret reached the log.
    std::lock_guard hold(lock);
    for (const std::string& line : logLines) {
      EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
      EXPECT_EQ(line.find("tok-"), std::string::npos) << line;
      // The encoded header takes 36 characters and the dot one, so 40 characters reach three into
      // the claims.
      for (const std::string& assertion : assertions)
        EXPECT_EQ(line.find(assertion.substr(0, 40)), std::string::npos) << line;
    }
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
  }

  PubSubSettings Settings() {
    // The addresses come from the running servers; both were started in the constructor.
    return {.pubSubUrl = topics.Url(),
            .tokenUrl = tokens.Url("/oauth2/v4/token"),
            .pubSubScope = kScope,
            .serviceAccount = kAccount,
            .keyFile = keyFile,
            .keyFilePassword = kPassword};
  }
  void Start(PubSubSettings settings) {
    PubSubWrapper::Configure(std::move(settings));
    PubSubWrapper::Init();
  }
  void Start() { Start(Settings()); }

  static std::vector<PubSubWrapper::Event> OneEvent(std::string name) {
    return {{std::move(name), 1, {{"level", int64_t{3}}}}};
  }

  std::vector<LoopbackServer::Received> Published() {
    std::vector<LoopbackServer::Received> requests = topics.Requests();
    return requests;
  }
  // `count` is the total since the fixture was made, events and user properties together, so a
  // test waits for 1, then 2, then 3. The server having a request does not mean its reply has been
  // handled; tests call Settle before reading what depends on the reply.
  bool StepUntilPublished(size_t count) {
    return StepUntil(*engine, [&] { return topics.Requests().size() >= count; });
  }
  /// Steps until the transport has nothing left on the wire.
  void Settle() {
    StepUntil(*engine, [&] { return HttpClientManager::Of(*engine).Pending() == 0; });
    engine->Step(0.01);
  }
  std::vector<std::string> Log() {
    std::lock_guard hold(lock);
    return logLines;
  }
  size_t CountLines(std::string_view start) {
    size_t count = 0;
    for (const std::string& line : Log()) count += line.starts_with(start);
    return count;
  }

 private:
  /// Checks the assertion's signature and claims, noting what is wrong.
  void CheckAssertion(const httplib::Request& request) {
    // Held for the whole check, so `note` appends without locking again.
    std::lock_guard hold(lock);
    auto note = [&](std::string problem) { problems.push_back(std::move(problem)); };
    if (request.get_param_value("grant_type") != "urn:ietf:params:oauth:grant-type:jwt-bearer")
      note("grant_type: " + request.get_param_value("grant_type"));
    const std::string assertion = request.get_param_value("assertion");
    assertions.push_back(assertion);
    // For "h.c.s" these are the two dots: the signature covers "h.c", and the claims lie between
    // them. With no dot or just one, the check stops before any claims are recorded.
    const size_t first = assertion.find('.'), second = assertion.rfind('.');
    if (first == std::string::npos || first == second) return note("no JWT: " + assertion);
    if (FromBase64Url(assertion.substr(0, first)) != R"({"typ":"JWT","alg":"RS256"})")
      note("header: " + FromBase64Url(assertion.substr(0, first)));
    if (!keyPair.Verifies(assertion.substr(0, second), FromBase64Url(assertion.substr(second + 1))))
      note("the signature does not verify");
    claims.push_back(FromBase64Url(assertion.substr(first + 1, second - first - 1)));
  }
};

}  // namespace cf::test
