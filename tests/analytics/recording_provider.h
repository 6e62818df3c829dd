/*
 * Stands in for an analytics SDK: a test sets whether it is ready and whether it starts, then
 * reads back the calls it received in order.
 */
#pragma once

// A provider that keeps what the analytics centre hands it.

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "analytics/analytics_provider.h"

namespace cf::test {

using Event = std::tuple<std::string, float, AnalyticsParameters>;

/// A provider that keeps what it was handed.
struct Recorder final : IAnalyticsProvider {
  explicit Recorder(std::string name) : name(std::move(name)) {}
  bool IsReady() const override { return ready; }
  std::string Name() const override { return name; }
  // With `failStart` set it throws before `started` is touched, so a failed start leaves that
  // false. A null config also leaves it false.
  void Init(const AnalyticsConfigTemplate* config) override {
    if (failStart) throw std::runtime_error("no SDK");
    started = config != nullptr;
  }
  void SendTransaction(const std::string&, const std::string&, int32_t, double,
                       const std::string& transactionId, const std::string&, const std::string&,
                       const std::string&) override {
    // Of the eight arguments only the transaction id is kept.
    transactions.push_back(transactionId);
  }
  void SendEvent(const std::string& key, float value, AnalyticsParameters parameters) override {
    events.emplace_back(key, value, std::move(parameters));
  }
  void SetUserProperty(const std::string& key, std::optional<int32_t> value) override {
    // An absent value is recorded too, so clearing a property can be told from never setting it: 5
    // gives "key=5", no value gives "key=none".
    properties.push_back(key + "=" + (value ? std::to_string(*value) : "none"));
  }
  void SetUserProperty(const std::string& key, std::optional<bool> value) override {
    properties.push_back(key + "=" + (value ? (*value ? "true" : "false") : "none"));
  }

  std::string name;
  bool ready = true, failStart = false, started = false;
  std::vector<Event> events;
  std::vector<std::string> properties, transactions;
};

}  // namespace cf::test
