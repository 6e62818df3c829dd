/*
 * Runs web requests through libcurl on one network thread and brings the results back to the main
 * thread. Start puts a Transfer in `inFlight` and in the worker's `incoming` list; the worker's
 * Run loop configures it, drives it and moves it to `finished`. Deliver, called in the Loads
 * phase, takes the finished ones, gives up those that made no progress within their time-out, and
 * settles the promises. The two threads exchange transfers through lists guarded by one lock, and
 * curl_multi_wakeup ends the worker's wait when there is something new.
 */
#include "engine/net/network_service.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/assets/asset.h"
#include "engine/net/transfer.h"

namespace cf {

namespace {

// Shared by FaultText and Deliver, so a time-out found by libcurl and one found by the engine read
// the same.
constexpr const char* kTimeoutText = "Request timeout";

/// libcurl's process-wide start, which must run once before any other use and not on two
/// threads at once.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

/// The engine's wording of a network fault; the offline queue looks for the first one.
std::string FaultText(CURLcode code, const char* detail) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "Cannot resolve destination host";
    case CURLE_COULDNT_CONNECT:
      return "Cannot connect to destination host";
    // Configure sets no time-out, but libcurl has its own limit on connecting, which can end here.
    case CURLE_OPERATION_TIMEDOUT:
      return kTimeoutText;
    default:
      break;
  }
  std::string text = curl_easy_strerror(code);
  // The detail is the text libcurl left in the error buffer. It may be empty, and then no ": " is
  // added.
  if (detail && *detail) text += std::string(": ") + detail;
  return text;
}

std::string Trimmed(std::string_view text) {
  // The cast matters: std::isspace is undefined for negative values, which a plain char above 127
  // can have.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

/// The network thread and what only it touches: the multi handle and each request's easy one.
struct NetworkService::Worker {
  /// One exchange under way. Lives on the network thread.
  struct Exchange {
    // Keeps the transfer alive while libcurl runs, since the handle points into its body instead
    // of copying it.
    std::shared_ptr<detail::Transfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::string statusLine;
    // libcurl writes here through a raw pointer and also gets the address of the whole Exchange,
    // so an Exchange must not move. That is why `running` holds it by unique_ptr.
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle must be out of the multi handle by now. Collect, Drop and ~Worker remove it
    // first; in Begin's failure path it was never added.
    ~Exchange() {
      if (mime) curl_mime_free(mime);
      if (headers) curl_slist_free_all(headers);
      if (easy) curl_easy_cleanup(easy);
    }
  };

  Worker() {
    InitialiseCurlOnce();
    multi = curl_multi_init();
    // Started last, because Run uses `multi` at once.
    thread = std::thread([this] { Run(); });
  }

  ~Worker() {
    {
      std::lock_guard hold(lock);
      // Set under the lock, then followed by a wakeup, so that the thread does not sit out the
      // rest of its poll. After the join this thread may touch `running`. Exchanges still under
      // way are dropped without a result, and their promises stay pending.
      stopping = true;
    }
    curl_multi_wakeup(multi);
    thread.join();
    // libcurl wants the easy handles removed before they are cleaned up, and cleaned up before the
    // multi handle goes.
    for (auto& [easy, exchange] : running) curl_multi_remove_handle(multi, easy);
    running.clear();
    curl_multi_cleanup(multi);
  }

  void Add(std::shared_ptr<detail::Transfer> transfer) {
    {
      std::lock_guard hold(lock);
      incoming.push_back(std::move(transfer));
    }
    // curl_multi_wakeup is the one multi call that libcurl allows from another thread while a poll
    // is going on.
    curl_multi_wakeup(multi);
  }

  // Only a request to stop: the exchange may finish before the thread sees it, and the transfer
  // then still turns up in `finished`. Deliver passes over it by its `done` flag.
  void Cancel(const std::shared_ptr<detail::Transfer>& transfer) {
    {
      std::lock_guard hold(lock);
      cancelled.push_back(transfer);
    }
    curl_multi_wakeup(multi);
  }

  std::vector<std::shared_ptr<detail::Transfer>> TakeFinished() {
    std::lock_guard hold(lock);
    // Leaves an empty list behind, so a finished transfer is handed out once.
    return std::exchange(finished, {});
  }

 private:
  void Run() {
    for (;;) {
      std::vector<std::shared_ptr<detail::Transfer>> added;
      std::vector<std::shared_ptr<detail::Transfer>> dropped;
      {
        std::lock_guard hold(lock);
        if (stopping) return;
        // The lists are swapped out so that the lock is not held during libcurl's work, and the
        // main thread hardly waits in Add, Cancel or TakeFinished.
        added.swap(incoming);
        dropped.swap(cancelled);
      }
      // Begin comes before Drop: a transfer both added and cancelled since the last turn must be
      // in `running` for Drop to find it.
      for (auto& transfer : added) Begin(std::move(transfer));
      for (const auto& transfer : dropped) Drop(transfer.get());
      int active = 0;
      curl_multi_perform(multi, &active);
      Collect();
      // Sleeps until a socket is ready, a wakeup comes or 1000 ms pass. A wakeup sent before the
      // poll starts is not lost: it makes this poll return at once.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }

  void Begin(std::shared_ptr<detail::Transfer> transfer) {
    auto exchange = std::make_unique<Exchange>();
    exchange->transfer = std::move(transfer);
    CURL* easy = exchange->easy = curl_easy_init();
    if (!easy || !Configure(*exchange)) {
      // A request that cannot be set up is still reported, so its promise gets settled. The
      // Exchange ends here, while the transfer lives on in `finished`.
      Finish(*exchange, "The request could not be prepared", true);
      return;
    }
    curl_multi_add_handle(multi, easy);
    running.emplace_back(easy, std::move(exchange));
  }

  /// Sets up the easy handle; false when libcurl refuses a setting.
  bool Configure(Exchange& exchange) {
    detail::Transfer& transfer = *exchange.transfer;
    CURL* easy = exchange.easy;
    bool ok = true;
    // After the first refused option the && skips the rest, and Configure returns false.
    // curl_easy_setopt is variadic, so the value must have the exact type libcurl reads: hence 1L
    // and not 1, and the casts to curl_off_t.
    auto set = [&](CURLoption option, auto value) {
      ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, transfer.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 10L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ERRORBUFFER, exchange.errorText);
    set(CURLOPT_PRIVATE, static_cast<void*>(&exchange));
    set(CURLOPT_WRITEFUNCTION, &Worker::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&exchange));
    set(CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&exchange));
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &Worker::OnProgress);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(&exchange));
    // CURLOPT_CUSTOMREQUEST changes only the word sent as the method; the body of a PUT comes from
    // the POSTFIELDS options below.
    switch (transfer.method) {
      case HttpMethod::Get:
        set(CURLOPT_HTTPGET, 1L);
        break;
      case HttpMethod::Post:
        set(CURLOPT_POST, 1L);
        break;
      case HttpMethod::Put:
        set(CURLOPT_CUSTOMREQUEST, "PUT");
        break;
      case HttpMethod::Delete:
        set(CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }
    // POSTFIELDS keeps the pointer and does not copy, so the body must stay unchanged until the
    // exchange ends. With the size given, a body may hold NUL bytes. A POST with neither body nor
    // parts gets an empty body explicitly, as libcurl would otherwise ask its read callback for
    // data.
    if (transfer.body) {
      set(CURLOPT_POSTFIELDS, transfer.body->data());
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body->size()));
    } else if (!transfer.multipart.empty()) {
      exchange.mime = curl_mime_init(easy);
      for (const FormPart& part : transfer.multipart) {
        curl_mimepart* made = curl_mime_addpart(exchange.mime);
        curl_mime_name(made, part.name.c_str());
        // curl_mime_data copies the bytes, unlike POSTFIELDS.
        curl_mime_data(made, part.data.data(), part.data.size());
        if (part.fileName) curl_mime_filename(made, part.fileName->c_str());
        // A part with a file name but no type is sent as application/octet-stream; a part with
        // neither is left to libcurl.
        if (part.contentType)
          curl_mime_type(made, part.contentType->c_str());
        else if (part.fileName)
          curl_mime_type(made, "application/octet-stream");
      }
      set(CURLOPT_MIMEPOST, exchange.mime);
    } else if (transfer.method == HttpMethod::Post) {
      set(CURLOPT_POSTFIELDS, "");
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    }
    // No "Expect: 100-continue" pause before a large body.
    exchange.headers = curl_slist_append(exchange.headers, "Expect:");
    // curl_slist_append copies the string, so the temporary may go. The list itself is not copied
    // by libcurl and is freed by ~Exchange.
    for (const auto& [name, value] : transfer.headers)
      exchange.headers = curl_slist_append(exchange.headers, (name + ": " + value).c_str());
    set(CURLOPT_HTTPHEADER, exchange.headers);
    return ok;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    // Called once for each piece that arrives, so the body is appended. Returning another count
    // than was given would make libcurl abort the transfer.
    exchange.transfer->replyBody.append(data, size * count);
    return size * count;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    // libcurl passes one header line at a time, with its line end and without a closing NUL, hence
    // the explicit length.
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {  // a new reply: after a redirect, only the last one counts
      exchange.statusLine = Trimmed(line);
      exchange.transfer->replyHeaders.clear();
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
      // Split at the first colon, so "X-Time: 10:30" gives "X-Time" and "10:30". The blank line
      // that ends the headers has no colon and is passed over.
      exchange.transfer->replyHeaders.emplace_back(Trimmed(line.substr(0, colon)),
                                                   Trimmed(line.substr(colon + 1)));
    }
    return size * count;
  }

  static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded,
                        curl_off_t uploadTotal, curl_off_t uploaded) {
    detail::Transfer& transfer = *static_cast<Exchange*>(user)->transfer;
    // These counts feed the progress getters and the time-out check in Deliver. A total that
    // libcurl does not know is 0.
    transfer.downloadTotal = downloadTotal;
    transfer.downloaded = downloaded;
    transfer.uploadTotal = uploadTotal;
    transfer.uploaded = uploaded;
    // Anything but 0 or libcurl's own continue value would abort the transfer.
    return 0;
  }

  void Collect() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Handle and result are copied out first, because the message is no longer valid once the
      // handle is removed below.
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      auto found = std::find_if(running.begin(), running.end(),
                                [easy](const auto& entry) { return entry.first == easy; });
      if (found == running.end()) continue;
      Exchange& exchange = *found->second;
      // CURLINFO_RESPONSE_CODE writes through a pointer to long, so the transfer's own status
      // field is filled in a second step.
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      exchange.transfer->status = status;
      // A libcurl fault outranks the status: a 404 reply cut off halfway is a network error with
      // status 0, whereas a whole one keeps 404, its body and its status line as the error.
      if (result != CURLE_OK)
        Finish(exchange, FaultText(result, exchange.errorText), true);
      else if (status >= 400)
        Finish(exchange,
               exchange.statusLine.empty() ? "HTTP error " + std::to_string(status)
                                           : exchange.statusLine,
               false);
      else
        Finish(exchange, "", false);
      // Removal comes before the erase, whose ~Exchange cleans up the handle.
      curl_multi_remove_handle(multi, easy);
      running.erase(found);
    }
  }

  void Drop(detail::Transfer* transfer) {
    auto found = std::find_if(running.begin(), running.end(), [transfer](const auto& entry) {
      return entry.second->transfer.get() == transfer;
    });
    // Not found means that the exchange ended in an earlier turn. Finish is not called for a
    // dropped one, since Deliver has already answered the request.
    if (found == running.end()) return;
    curl_multi_remove_handle(multi, found->first);
    running.erase(found);
  }

  void Finish(Exchange& exchange, std::string error, bool networkError) {
    exchange.transfer->error = std::move(error);
    exchange.transfer->networkError = networkError;
    if (networkError) exchange.transfer->status = 0;
    // The result fields are written before the lock is taken for the push. Once the transfer is in
    // `finished` it belongs to the main thread, and this thread must not write to it again.
    std::lock_guard hold(lock);
    finished.push_back(exchange.transfer);
  }

  // Driven by the network thread; other threads only wake it, apart from the constructor and the
  // destructor after its join.
  CURLM* multi = nullptr;
  std::vector<std::pair<CURL*, std::unique_ptr<Exchange>>> running;  ///< Network thread only.
  std::mutex lock;  ///< Guards the three lists below and `stopping`.
  std::vector<std::shared_ptr<detail::Transfer>> incoming;
  std::vector<std::shared_ptr<detail::Transfer>> cancelled;
  std::vector<std::shared_ptr<detail::Transfer>> finished;
  bool stopping = false;
  std::thread thread;
};

NetworkService::NetworkService(Engine& owner) : engine(owner), worker(std::make_unique<Worker>()) {
  engine.AddPhase(FramePhase::Loads, 0, [this] { Deliver(); });
}

// Defined here because the unique_ptr needs the complete Worker to delete it, and the header can
// only declare that type.
NetworkService::~NetworkService() = default;

void NetworkService::Start(std::shared_ptr<detail::Transfer> transfer) {
  // Starts the time-out clock at sending, so a request that never moves a byte is given up as
  // well.
  transfer->lastProgressAt = engine.Time().RealtimeSinceStartup();
  inFlight.push_back(transfer);
  worker->Add(std::move(transfer));
}

void NetworkService::Deliver() {
  std::vector<std::shared_ptr<detail::Transfer>> finished = worker->TakeFinished();
  std::vector<std::shared_ptr<detail::Transfer>> stalled;
  const double now = engine.Time().RealtimeSinceStartup();
  for (const auto& transfer : inFlight) {
    // A transfer that has just finished must not be given up for its time-out in the same frame.
    if (std::find(finished.begin(), finished.end(), transfer) != finished.end()) continue;
    const int64_t bytes = transfer->downloaded + transfer->uploaded;
    // A change in the sum counts as progress, even a fall. With a time-out of 5000 and the last
    // change seen at 12.0 s, the request is given up in the first frame at or after 17.0 s, where
    // (17.0 - 12.0) * 1000 reaches 5000.
    if (bytes != transfer->lastProgressBytes) {
      transfer->lastProgressBytes = bytes;
      transfer->lastProgressAt = now;
    } else if (transfer->timeoutMilliseconds > 0 &&
               (now - transfer->lastProgressAt) * 1000 >= transfer->timeoutMilliseconds) {
      worker->Cancel(transfer);
      stalled.push_back(transfer);
    }
  }
  if (finished.empty() && stalled.empty()) return;
  std::erase_if(inFlight, [&](const auto& transfer) {
    return std::find(finished.begin(), finished.end(), transfer) != finished.end() ||
           std::find(stalled.begin(), stalled.end(), transfer) != stalled.end();
  });
  // Settle only after the list is whole again: a handler may send new requests.
  for (const auto& transfer : stalled) {
    // Set before the promise is settled, so that a handler sees IsDone as true, and so that a late
    // result is passed over below.
    transfer->done = true;
    // A fresh response, not TakeResponse: the network thread may still be writing to this
    // transfer's reply until it has handled the Cancel.
    HttpResponse response;
    response.error = kTimeoutText;
    response.networkError = true;
    transfer->promise.Resolve(std::move(response));
  }
  for (const auto& transfer : finished) {
    // A request given up for its time-out may still have finished on the network thread.
    if (transfer->done) continue;
    transfer->done = true;
    transfer->promise.Resolve(TakeResponse(*transfer));
  }
}

// Moves the reply out of the transfer, so it may be called once for each, and only after the
// transfer came through `finished`.
HttpResponse NetworkService::TakeResponse(detail::Transfer& transfer) {
  HttpResponse response;
  response.status = transfer.status;
  response.error = std::move(transfer.error);
  response.networkError = transfer.networkError;
  response.headers = std::move(transfer.replyHeaders);
  response.body = std::move(transfer.replyBody);
  // The picture is decoded here on the main thread, and only for a reply without an error. A body
  // that is no picture leaves `texture` null and `error` empty, so callers of GetTexture must test
  // both.
  if (transfer.texture && response.error.empty()) {
    auto texture = std::make_unique<Texture2D>();
    const auto* bytes = reinterpret_cast<const uint8_t*>(response.body.data());
    if (texture->LoadImage({bytes, response.body.size()}))
      response.texture = engine.Static<Assets>().Add(std::move(texture));
  }
  return response;
}

}  // namespace cf
