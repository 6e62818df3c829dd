#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "backend/api_response.h"
#include "engine/core/json.h"
#include "engine/core/promise.h"
#include "engine/core/record_json.h"
#include "engine/core/reflection.h"

namespace cf {

/// Thrown when a custom user data key exists nowhere.
class UndefinedKeyException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {

template <class T>
struct IsValueList : std::false_type {};
template <class T, class A>
struct IsValueList<std::vector<T, A>> : std::true_type {};

template <class T>
JSONPtr ToNode(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return JSONNode::MakeBool(value);
  } else if constexpr (std::is_integral_v<T>) {
    return JSONNode::MakeInteger(static_cast<int64_t>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    return JSONNode::MakeNumber(static_cast<double>(value));
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    return JSONNode::MakeString(std::string(value));
  } else if constexpr (IsValueList<T>::value) {
    auto array = MakeJSONArray();
    for (const auto& item : value) array->Add(ToNode(item));
    return array;
  } else {
    return JSONNode::Parse(ToJsonText(value));
  }
}

template <class T>
T FromNode(const JSONNode& node) {
  if constexpr (std::is_same_v<T, bool>) {
    return node.AsBool();
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(node.AsLong());
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(node.AsDouble());
  } else if constexpr (std::is_same_v<T, std::string>) {
    return node.Value();
  } else if constexpr (IsValueList<T>::value) {
    T list;
    for (size_t i = 0; i < node.Count(); ++i)
      list.push_back(FromNode<typename T::value_type>(node[i]));
    return list;
  } else {
    T record{};
    FromJsonText(node.ToString(), record);
    return record;
  }
}

}  // namespace detail

/// The player's custom user data: named values kept as JSON texts, in memory and in the data
/// cache, and pushed to the back-end after a number of writes or a time since the last push
/// (decided at each write; there is no timer). The push is a player load, which the offline gate
/// refuses, so the values stay on the device. The list of keys is read back at the store's
/// creation. One store per engine. Main thread.
///
/// Values: numbers, bools, texts, lists of them, and reflected records.
class DataSave {
 public:
  static constexpr std::string_view CACHE_KEY = "data_save_key";
  static constexpr std::string_view CACHE_USER_KEY = "user_data";
  static constexpr std::string_view PULL_URL = "/custom_user_data/get";
  static constexpr std::string_view PUSH_URL = "/custom_user_data/send";
  static constexpr int DEFAULT_MAX_TIME_PUSH = 30;
  static constexpr int DEFAULT_MAX_SET_PUSH = 10;

  template <class T>
  static const T& Set(const std::string& key, const T& data) {
    SetText(key, detail::ToNode(data)->ToString());
    return data;
  }
  template <class T>
  static T Get(const std::string& key) {
    return detail::FromNode<T>(*JSONNode::Parse(GetText(key)));
  }
  template <class T>
  static T Get(const std::string& key, const T& defaultValue) {
    return Exist(key) ? Get<T>(key) : defaultValue;
  }

  static bool Exist(const std::string& key) { return ExistInRam(key) || ExistInCache(key); }
  static bool ExistInRam(const std::string& key);
  static bool ExistInCache(const std::string& key);
  /// Forgets the value in memory and in the cache, then pushes; the key stays listed.
  static void Clear(const std::string& key);
  static void ClearCache();

  static Promise<std::shared_ptr<APIResponse>> Push();
  static Promise<std::shared_ptr<APIResponse>> Pull();

  /// The largest int switches the rule off; any other value switches it on with that threshold.
  static void SetMaxTimePush(int timePush);
  static void SetMaxSetPush(int setPush);
  static void DisableTimePush();
  static void DisableSetPush();

  static std::string DataCacheKey(const std::string& key) {
    return std::string(CACHE_USER_KEY) + "_" + key;
  }
  /// The cached value's text into memory.
  static void RetrieveFromCache(const std::string& key);
  /// Every key written or pulled, in first-use order.
  static const std::vector<std::string>& Keys();

  struct Store;

 private:
  static Store& Instance();
  static void SetText(const std::string& key, const std::string& text);
  static std::string GetText(const std::string& key);
  static void AddKey(const std::string& key, bool keepOnLogout);
};

}  // namespace cf
