#include "analytics/http_client_manager.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

namespace cf {

namespace {
constexpr int kFlushOrder = 50;  ///< In the Loads phase, after the network's deliveries.
}

HttpClientManager::HttpClientManager(Engine& owner) : engine(owner) {
  // Requests posted off the main thread leave at the start of the next frame.
  engine.AddPhase(FramePhase::Loads, kFlushOrder, [this] { FlushRequestsQueue(); });
  engine.AddShutdown([this] { DrainAtQuit(); });
}

HttpClientManager& HttpClientManager::Instance() { return Of(Engine::Current()); }

Promise<HttpResponse> HttpClientManager::PostJsonAsync(std::string endpoint, std::string json,
                                                       HttpHeaders headers) {
  headers.emplace_back("Accept", "application/json");
  return PostAsync(std::move(endpoint), {std::move(json), "text/plain; charset=utf-8"},
                   std::move(headers));
}

Promise<HttpResponse> HttpClientManager::PostAsync(std::string endpoint, HttpContent content,
                                                   HttpHeaders headers) {
  Promise<HttpResponse> task;
  {
    std::lock_guard hold(lock);
    requestQueue.push_back({std::move(endpoint), std::move(content), std::move(headers), task});
  }
  if (engine.IsMainThread()) FlushRequestsQueue();
  return task;
}

size_t HttpClientManager::Pending() const {
  std::lock_guard hold(lock);
  return requestQueue.size();
}

void HttpClientManager::FlushRequestsQueue() {
  std::optional<HttpRequest> request;
  {
    std::lock_guard hold(lock);
    if (processingQueue || requestQueue.empty()) return;
    processingQueue = true;
    sentAt = engine.Time().RealtimeSinceStartup();
    QueueModel& next = requestQueue.front();
    request = HttpRequest::Post(next.endpoint, next.content.body, next.content.contentType);
    // A header text that could add a line of its own is refused: that ends only this caller's
    // wait.
    try {
      for (const auto& [name, value] : next.headers) request->SetRequestHeader(name, value);
      request->SetRequestHeader("Connection", "keep-alive");
    } catch (const std::exception& error) {
      Promise<HttpResponse> task = next.task;
      requestQueue.pop_front();
      processingQueue = false;
      task.Reject(std::runtime_error(error.what()));
      return;
    }
    request->SetTimeout(kRequestTimeoutSeconds * 1000);
  }
  request->Send().Then([this](const HttpResponse& response) { OnAnswer(response); });
}

void HttpClientManager::OnAnswer(const HttpResponse& response) {
  Promise<HttpResponse> task;
  {
    std::lock_guard hold(lock);
    task = requestQueue.front().task;
    requestQueue.pop_front();
    processingQueue = false;
  }
  if (response.networkError)
    task.Reject(std::runtime_error(response.error));
  else
    task.Resolve(response);
  FlushRequestsQueue();
}

void HttpClientManager::DrainAtQuit(const std::function<bool()>& busy) {
  using Steady = std::chrono::steady_clock;
  if (!quitDeadline)
    quitDeadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                       std::chrono::duration<double>(kQuitDrainSeconds));
  auto last = Steady::now();
  // A request that has been on the wire for longer than the whole wait would allow is stalled:
  // no waiting for it, nor for what queues behind it.
  const auto stalled = [this] {
    std::lock_guard hold(lock);
    return processingQueue && engine.Time().RealtimeSinceStartup() - sentAt > kQuitDrainSeconds;
  };
  while ((Pending() > 0 || (busy && busy())) && Steady::now() < *quitDeadline && !stalled()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto now = Steady::now();
    engine.Step(std::chrono::duration<double>(now - last).count());
    last = now;
  }
}

}  // namespace cf
