#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "toolkit/json_based_class.h"

namespace cf {

/// Whether the back-end did what a call asked.
enum class PELLIX_STATUS : int32_t { ERROR = 0, SUCCESS = 1 };

/// The back-end's error codes. A reply may carry a code that has no name here; it is kept as its
/// number.
enum class ERROR_STATUS : int32_t {
  UNKNOWN_ERROR = -1,
  NETWORK_ERROR = 66,
  UNGIVEN_X = 100,
  ID_ALREADY_USED = 200,
  PREFIX_TOO_SHORT = 201,
  X_NOT_FOUND = 300,
  MEMBER_NOT_FOUND = 301,
  USER_NOT_FOUND = 302,
  LOGGING_NEEDS = 400,
  PAGE_NOT_FOUND = 404,
  FORM_ERROR = 408,
  ACCESS_DENIED = 500,
  MEMBER_NOT_IN_ORGANIZATION = 501,
  MEMBER_WRONG_ACCESS_ORGANIZATION = 502,
  MEMBER_NOT_IN_APPLICATION = 503,
  MEMBER_WRONG_ACCESS_APPLICATION = 504,
  WRONG_PASSWORD = 600,
  WRONG_TOKEN = 601,
  WRONG_APP_TOKEN = 602,
  DEPRECATED_APP_VERSION = 603,
  INCOMPATIBLE_FACEBOOK_ID_AND_MAIL = 604,
  WRONG_CODE = 605,
  ACCOUNT_NOT_VERIFIED = 606,
  NOT_LOGGED_IN = 607,
  FORBIDDEN_ACTION = 700,
  FEATURE_UNAVAILABLE = 701,
  ALREADY_OPERATED = 702,
  NOT_ENOUGH_COINS = 703,
  FRIENDSHIP_WRONG_STATUS = 704,
  GAME_GIFT_WRONG_STATUS = 705,
  GAME_REQUEST_WRONG_STATUS = 706,
  CHALLENGE_REQUEST_WRONG_STATUS = 707,
  CANNOT_RECEIVE_MONEY = 708,
  INVALID_IAP_RECEIPT = 709,
  COULD_NOT_FIND_OPPONENT = 710,
  NOT_ENOUGH_X = 711,
  CRYPTO_FAILED = 713,
  FILE_WRONG_EXTENSION = 800,
  FILE_FORBIDDEN_TYPE = 801,
  ARE_YOU_A_BOT = 900,
  YOU_ARE_BANNED = 901,
};

/// The name of `code` ("WRONG_TOKEN"), or its number as text when it has none.
std::string NameOf(ERROR_STATUS code);
/// "SUCCESS", "ERROR", or the number.
std::string NameOf(PELLIX_STATUS status);

/// One error of the back-end, thrown or passed as a rejection.
class PellixError : public std::runtime_error {
 public:
  PellixError(ERROR_STATUS code, const std::string& message);
  /// From an error object of a reply: "code" as an integer, "message" as text.
  explicit PellixError(const JSONNode& json);

  ERROR_STATUS Code() const { return code; }

 private:
  ERROR_STATUS code;
};

/// The envelope of every back-end reply: {"data": {...}, "status": 1, "errors": [{"code",
/// "message"}]}.
class APIResponse : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;

  /// A copy of SuccessResponse().
  APIResponse();
  explicit APIResponse(const std::shared_ptr<JSONObject>& json) { Init(json); }

  /// Reads "status" as an integer (absent: 0), "data" when it is an object, and one error for
  /// each element of "errors" when that is an array.
  void Init(const std::shared_ptr<JSONObject>& json) override;
  /// {"data" (left out when none), "status", "errors" (always, maybe empty)}.
  std::shared_ptr<JSONObject> ToJSON() const override;
  /// The log text: status, data and errors, one item a line.
  std::string ToString() const;

  bool IsSuccess() const { return Status == PELLIX_STATUS::SUCCESS; }

  /// {"status": 1} and {"status": 0}, shared by the engine in use; not to be changed.
  static std::shared_ptr<const APIResponse> SuccessResponse();
  static std::shared_ptr<const APIResponse> FailResponse();

  PELLIX_STATUS Status = PELLIX_STATUS::ERROR;
  std::shared_ptr<JSONObject> Data;  ///< Null when the reply had none.
  std::vector<PellixError> Errors;
};

/// The envelope of the back-end client's start, with what its data says of the player.
class LoginResponse : public APIResponse {
 public:
  /// A copy of `response`, through its JSON form.
  explicit LoginResponse(const APIResponse& response);

  void Init(const std::shared_ptr<JSONObject>& json) override;

  /// SuccessResponse and FailResponse as login responses, shared; not to be changed.
  static std::shared_ptr<const LoginResponse> ValidResponse();
  static std::shared_ptr<const LoginResponse> InvalidResponse();

  bool IsNewUser = false;  ///< data "new_user".
  std::string MergeFrom;   ///< data "mergeFrom".
};

}  // namespace cf
