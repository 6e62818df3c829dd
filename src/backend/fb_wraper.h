#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/json.h"
#include "engine/core/promise.h"

namespace cf {

/// One GET of the social network's graph, as a promise of the JSON object it answers.
class FBDelegate {
 public:
  FBDelegate(std::string route, std::map<std::string, std::string> parameters = {});

  /// Queues the call for the next frame update. The promise resolves with the answer's raw
  /// text parsed as an object when the call was not cancelled, has no error text and gave a
  /// result; otherwise it rejects with "Route : " + route + " Error: " + error + " result : " +
  /// the raw text.
  void StartCall();

  std::string route;
  std::map<std::string, std::string> parameters;
  Promise<std::shared_ptr<JSONObject>> ResultPromise;
};

/// The game's side of the social network (the engine's SocialNetwork): sets it up, stops the
/// game's time while its screens cover the game, logs the player in with read permissions and
/// gives their profile with the access token. One per engine, made by Init. Main thread.
class FbWraper {
 public:
  /// The read permissions asked for at login, in order.
  static constexpr const char* kReadPermissions[] = {
      "public_profile", "email", "user_friends", "user_birthday", "user_location", "user_gender"};
  /// The graph path of the profile; the blanks after the commas belong to it.
  static constexpr const char* kProfileRoute =
      "me?fields=id, first_name, last_name, gender, email, birthday, location";

  /// Makes the wrapper when there is none, which sets the social network up.
  static void Init();
  /// The wrapper, made when there is none.
  static FbWraper& Instance();

  /// Logs in. Resolves with the profile object and "access_token"; rejects with "User cancelled
  /// login" when the player is not logged in afterwards, or with the profile call's error. Each
  /// call replaces the previous login's promise, which then is no longer settled.
  Promise<std::shared_ptr<JSONObject>> LogIn();
  void Logout();

  Promise<std::shared_ptr<JSONObject>> logInPromise;

 private:
  FbWraper();
};

}  // namespace cf
