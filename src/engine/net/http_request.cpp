/*
 * Describes a web request and hands it to the network. An HttpRequest holds a shared Transfer, in
 * which the factories and setters put the method, URL, headers and body. Send marks it as sent and
 * gives it to NetworkService, which later updates the byte counts and the done flag that the
 * getters here read, and settles the promise. Headers must be set before Send.
 */
#include "engine/net/http_request.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/net/network_service.h"
#include "engine/net/transfer.h"

namespace cf {

namespace {

bool IsTokenChar(char c) {
  // Space, ':' and control characters are not in the set: "X-Id" passes, while "X Id" and "X:Id"
  // are refused.
  static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         kSymbols.find(c) != std::string_view::npos;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters only, whatever the locale: 'A' (65) plus 32 is 'a' (97).
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// 50 of 200 gives 0.25. An unknown total (0 or less) gives 0, and a count past the total is held
// at 1.
float Share(int64_t done, int64_t total) {
  if (total <= 0) return 0;
  return done >= total ? 1.0f : static_cast<float>(done) / static_cast<float>(total);
}

}  // namespace

std::string HttpResponse::GetHeader(std::string_view name) const {
  // When a header came several times the first one is returned; the others can be read from
  // `headers`.
  for (const auto& [key, value] : headers)
    if (EqualsIgnoringCase(key, name)) return value;
  return {};
}

HttpRequest::HttpRequest(HttpMethod method, std::string url)
    : transfer(std::make_shared<detail::Transfer>()) {
  transfer->method = method;
  transfer->url = std::move(url);
}

HttpRequest HttpRequest::Get(std::string url) { return {HttpMethod::Get, std::move(url)}; }

HttpRequest HttpRequest::GetTexture(std::string url) {
  HttpRequest request(HttpMethod::Get, std::move(url));
  request.transfer->texture = true;
  return request;
}

HttpRequest HttpRequest::Post(std::string url, const WebForm& form) {
  HttpRequest request(HttpMethod::Post, std::move(url));
  // No Content-Type is set for a multipart form: libcurl writes that header itself, since it must
  // name the boundary that libcurl chose.
  if (form.IsMultipart()) {
    request.transfer->multipart = form.Parts();
  } else {
    request.transfer->body = form.UrlEncoded();
    request.SetRequestHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
  }
  return request;
}

HttpRequest HttpRequest::Post(std::string url, std::string body, std::string contentType) {
  HttpRequest request(HttpMethod::Post, std::move(url));
  request.transfer->body = std::move(body);
  request.SetRequestHeader("Content-Type", contentType);
  return request;
}

HttpRequest HttpRequest::Put(std::string url, std::string body, std::string contentType) {
  HttpRequest request(HttpMethod::Put, std::move(url));
  request.transfer->body = std::move(body);
  request.SetRequestHeader("Content-Type", contentType);
  return request;
}

HttpRequest HttpRequest::Delete(std::string url) { return {HttpMethod::Delete, std::move(url)}; }

void HttpRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (name.empty()) throw std::invalid_argument("A request header needs a name");
  for (char c : name)
    if (!IsTokenChar(c))
      throw std::invalid_argument(
          "A request header's name may hold only letters, digits and "
          "!#$%&'*+-.^_`|~, and is refused");
  RequireSingleLine(value, "A request header's value");
  // Once sent, the list may be read on the network thread, so it must not change any more.
  if (transfer->sent) throw std::logic_error("The request is already sent");
  for (auto& [key, existing] : transfer->headers)
    if (EqualsIgnoringCase(key, name)) {
      // Setting "content-type" after "Content-Type" replaces the value but keeps the first
      // spelling and its place, so the name is sent once.
      existing = std::string(value);
      return;
    }
  transfer->headers.emplace_back(name, value);
}

void HttpRequest::SetTimeout(int milliseconds) {
  // NetworkService::Deliver reads this value every frame, so a change also applies to a request
  // already under way.
  transfer->timeoutMilliseconds = milliseconds < 0 ? 0 : milliseconds;
}

Promise<HttpResponse> HttpRequest::Send() {
  if (!transfer->sent) {
    transfer->sent = true;
    NetworkService::Of(Engine::Current()).Start(transfer);
  }
  return transfer->promise;
}

bool HttpRequest::IsDone() const { return transfer->done; }

float HttpRequest::DownloadProgress() const {
  // A request that failed counts as 1 too, whatever its byte counts say.
  if (transfer->done) return 1;
  return Share(transfer->downloaded, transfer->downloadTotal);
}

float HttpRequest::UploadProgress() const {
  if (transfer->done) return 1;
  return Share(transfer->uploaded, transfer->uploadTotal);
}

const std::string& HttpRequest::Url() const { return transfer->url; }

}  // namespace cf
