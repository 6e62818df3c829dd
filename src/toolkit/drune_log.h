#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"

namespace cf {

class ConsoleTagEnablerObject;

namespace detail {

/// Text that may name a log tag: strings, string views and character pointers.
template <class T>
concept LogTagText = std::is_convertible_v<const T&, std::string_view>;

/// A value as it appears in a log message: text as it is, null pointers as "null", enumerations
/// as their number, exceptions as their message, everything else in fmt's form.
template <class V>
std::string LogText(const V& value) {
  if constexpr (std::is_same_v<V, std::nullptr_t>) {
    return "null";
  } else if constexpr (std::is_convertible_v<const V&, const char*>) {
    const char* text = value;
    return text ? std::string(text) : std::string("null");
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_base_of_v<std::exception, V>) {
    return value.what();
  } else if constexpr (std::is_enum_v<V>) {
    return fmt::format("{}", static_cast<std::underlying_type_t<V>>(value));
  } else {
    return fmt::format("{}", value);
  }
}

template <class T>
std::string_view LogTagView(const T& tag) {
  if constexpr (std::is_convertible_v<const T&, const char*>) {
    const char* text = tag;
    return text ? std::string_view(text) : std::string_view();
  } else {
    return std::string_view(tag);
  }
}

}  // namespace detail

/// The logging entry of the SDK layer. Every message goes under a source (an area of the SDK) or
/// a free tag, as one engine log line "[tag]: message". Warnings and errors always pass; plain
/// messages pass only while their source is switched on, or, for free tags, while free tags are,
/// in the switches asset (see ConsoleTagEnablerObject). Without that asset every source is off and
/// free tags are on.
///
/// A message is `text` followed, for each extra value, by one blank and that value as text. Text
/// is never a format string. A first argument that is text and is followed by more is the tag:
/// `Log("web", "x")` writes "[web]: x". An empty or null tag counts as none: the message goes
/// under the source Drune ("drune").
///
/// Safe from any thread. The switches are read on the main thread, so a plain message logged
/// elsewhere is checked and written there at the next update.
class DruneLog {
 public:
  /// Stored as a 32-bit integer; the lower-cased name is the tag.
  enum class LogSource : int32_t {
    ABTesting = 0,
    Ads = 1,
    Analytics = 2,
    ChestRoom = 3,
    CrossPromotion = 4,
    GDPR = 5,
    IAP = 6,
    Notifications = 7,
    PatternManager = 8,
    PopupsManager = 9,
    Sequence = 10,
    Drune = 11,
    Shop = 12,
    Web = 13,
  };
  static constexpr int kSourceCount = 14;

  enum class LogType { Log = 0, Warning = 1, Error = 2 };

 private:
  /// The first argument of a message under Drune: neither a source nor a tag followed by text.
  template <class Text, class... Objs>
  static constexpr bool IsBareText =
      !std::is_same_v<Text, LogSource> && (sizeof...(Objs) == 0 || !detail::LogTagText<Text>);
  /// The same, leaving a lone exception to LogError(const std::exception&).
  template <class Text, class... Objs>
  static constexpr bool IsBareError =
      IsBareText<Text, Objs...> &&
      !(sizeof...(Objs) == 0 && std::is_base_of_v<std::exception, Text>);

 public:
  /// The source's tag: its name in lower case.
  static std::string_view TagOf(LogSource source);

  // Under a source.

  template <class Text, class... Objs>
  static void Log(LogSource source, const Text& text, const Objs&... objs) {
    Write(LogType::Log, source, {}, Compose(text, objs...));
  }
  template <class Text, class... Objs>
  static void LogWarning(LogSource source, const Text& text, const Objs&... objs) {
    Write(LogType::Warning, source, {}, Compose(text, objs...));
  }
  template <class Text, class... Objs>
  static void LogError(LogSource source, const Text& text, const Objs&... objs) {
    Write(LogType::Error, source, {}, Compose(text, objs...));
  }

  // Under a free tag.

  template <detail::LogTagText Tag, class Text, class... Objs>
  static void Log(const Tag& tag, const Text& text, const Objs&... objs) {
    Write(LogType::Log, LogSource::Drune, detail::LogTagView(tag), Compose(text, objs...));
  }
  template <detail::LogTagText Tag, class Text, class... Objs>
  static void LogWarning(const Tag& tag, const Text& text, const Objs&... objs) {
    Write(LogType::Warning, LogSource::Drune, detail::LogTagView(tag), Compose(text, objs...));
  }
  template <detail::LogTagText Tag, class Text, class... Objs>
  static void LogError(const Tag& tag, const Text& text, const Objs&... objs) {
    Write(LogType::Error, LogSource::Drune, detail::LogTagView(tag), Compose(text, objs...));
  }

  // Under the source Drune. Text followed by more values takes the free-tag form above.

  template <class Text, class... Objs>
  static void Log(const Text& text, const Objs&... objs) requires IsBareText<Text, Objs...> {
    Write(LogType::Log, LogSource::Drune, {}, Compose(text, objs...));
  }
  template <class Text, class... Objs>
  static void LogWarning(const Text& text, const Objs&... objs) requires IsBareText<Text, Objs...> {
    Write(LogType::Warning, LogSource::Drune, {}, Compose(text, objs...));
  }
  template <class Text, class... Objs>
  static void LogError(const Text& text, const Objs&... objs) requires IsBareError<Text, Objs...> {
    Write(LogType::Error, LogSource::Drune, {}, Compose(text, objs...));
  }
  /// The exception's message, under "drune".
  static void LogError(const std::exception& error);
  static void LogError(std::exception_ptr error);

  /// Whether a plain message under `source` (or, when `isCustomTag`, under a free tag) passes;
  /// loads the switches first if need be. Main thread.
  static bool CheckIfTagIsEnabled(LogSource source, bool isCustomTag);
  /// The switches in use: "Console/ConsoleTagEnablerObject" from the resources, loaded on first
  /// use, or an empty one when there is none. Main thread.
  static Ref<ConsoleTagEnablerObject> GetConsoleTagEnablerObject();

 private:
  template <class Text, class... Objs>
  static std::string Compose(const Text& text, const Objs&... objs) {
    std::string message = detail::LogText(text);
    ((message += ' ', message += detail::LogText(objs)), ...);
    return message;
  }

  static void Write(LogType type, LogSource source, std::string_view freeTag, std::string message);
};

}  // namespace cf
