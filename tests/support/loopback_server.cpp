#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace cf::test {

namespace {

/// Writes a new key and a certificate for 127.0.0.1 signed by that key, as PEM files.
void MakeSelfSignedCertificate(const std::string& certificateFile, const std::string& keyFile) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* certificate = X509_new();
  // X.509 versions count from zero: 2 means version 3, the one that allows the extension added
  // below.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  // Valid from a minute ago, so that it already holds when the client checks it, until an hour
  // from now.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(certificate, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  // Clients look for an IP address in the subject alternative name, as an IP entry and not a DNS
  // one.
  X509_EXTENSION* alternative =
      X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
  X509_add_ext(certificate, alternative, -1);
  X509_EXTENSION_free(alternative);
  // The signature covers the fields set above, so signing comes after all of them.
  X509_sign(certificate, key, EVP_sha256());
  FILE* out = std::fopen(certificateFile.c_str(), "w");
  PEM_write_X509(out, certificate);
  std::fclose(out);
  out = std::fopen(keyFile.c_str(), "w");
  // No cipher and no passphrase: the server can load the key without being asked for one.
  PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
  X509_free(certificate);
  EVP_PKEY_free(key);
}

}  // namespace

LoopbackServer::LoopbackServer(Scheme kind) : scheme(kind) {
  if (scheme == Scheme::Https) {
    const std::string certificate = (keys / "server.crt").string();
    const std::string key = (keys / "server.key").string();
    // The files must exist before the SSLServer below, which loads them in its constructor.
    MakeSelfSignedCertificate(certificate, key);
    server = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
  } else {
    server = std::make_unique<httplib::Server>();
  }
  // A client's idle connection holds the server's stop for no longer than a second.
  server->set_keep_alive_timeout(1);
  // The library calls this on its own threads, so the list is touched only under the lock that
  // Requests() takes too.
  server->set_logger([this](const httplib::Request& request, const httplib::Response&) {
    std::lock_guard hold(lock);
    received.push_back({request.method, request.path, request.headers, request.body, request.params,
                        request.files});
  });
}

LoopbackServer::~LoopbackServer() {
  server->stop();
  // A server that was never started has no thread to join.
  if (thread.joinable()) thread.join();
}

void LoopbackServer::Start() {
  // Binding on the caller's thread sets the port before the serving thread exists. Start then
  // waits until the server runs, so that a stop() from the destructor finds something to stop.
  port = server->bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error("the loopback server cannot bind");
  thread = std::thread([this] { server->listen_after_bind(); });
  while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::Url(std::string_view path) const {
  return std::string(scheme == Scheme::Https ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(port) + std::string(path);
}

std::vector<LoopbackServer::Received> LoopbackServer::Requests() const {
  // The copy is made under the lock, so the caller can walk it while new requests arrive.
  std::lock_guard hold(lock);
  return received;
}

RawLoopbackServer::RawLoopbackServer(std::optional<std::string> answer) : reply(std::move(answer)) {
  listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The zeroed address asks for port 0, meaning any free one; getsockname then reads back the port
  // that was given. As the socket already listens, a client that connects before the thread runs
  // waits in the backlog.
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener, 16) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("the raw loopback server cannot listen");
  port = ntohs(address.sin_port);
  thread = std::thread([this] { Serve(); });
}

RawLoopbackServer::~RawLoopbackServer() {
  stopping = true;
  // Once the thread is joined nothing else uses the held connections or the listener, so they can
  // be closed.
  thread.join();
  for (int connection : held) ::close(connection);
  ::close(listener);
}

std::string RawLoopbackServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

void RawLoopbackServer::Serve() {
  while (!stopping) {
    pollfd waiting{listener, POLLIN, 0};
    // The 10 ms limit brings the loop back to check the stopping flag even when no client comes.
    if (::poll(&waiting, 1, 10) <= 0) continue;
    const int connection = ::accept(listener, nullptr, nullptr);
    if (connection < 0) continue;
    std::string head;
    char buffer[4096];
    // The head may come in pieces, so the search covers all the text so far: an end mark split
    // between two reads is still found. Connections are read one at a time; others wait meanwhile.
    while (head.find("\r\n\r\n") == std::string::npos && !stopping) {
      pollfd readable{connection, POLLIN, 0};
      if (::poll(&readable, 1, 10) <= 0) continue;
      const ssize_t got = ::read(connection, buffer, sizeof buffer);
      if (got <= 0) break;
      head.append(buffer, static_cast<size_t>(got));
    }
    if (!reply) {
      // Kept open without a byte sent. The loop goes on, so further clients can be accepted and
      // stalled too.
      held.push_back(connection);
      continue;
    }
    (void)!::write(connection, reply->data(), reply->size());
    ::close(connection);
  }
}

bool StepUntil(Engine& engine, const std::function<bool()>& done, double limitSeconds) {
  using Steady = std::chrono::steady_clock;
  const auto start = Steady::now();
  auto last = start;
  // The condition is checked before the first step, so one that already holds costs no frame.
  while (!done()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto now = Steady::now();
    if (std::chrono::duration<double>(now - start).count() > limitSeconds) return false;
    // Each frame gets the time since the last one: after a step that took 30 ms, the next gets
    // about 0.031 s with the sleep.
    engine.Step(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  return true;
}

void StepFor(Engine& engine, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The limit lies a second past the end time, so it is the condition that ends the loop, and the
  // result needs no check.
  StepUntil(
      engine, [&] { return std::chrono::steady_clock::now() >= until; }, seconds + 1);
}

}  // namespace cf::test
