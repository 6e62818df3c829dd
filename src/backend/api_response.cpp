/*
 * Turns the back end's answers from JSON into objects and back, and gives their codes readable
 * names. Init fills a response from an envelope of status, data and errors, and ToJSON writes such
 * an envelope again, so one response can be built from another through its JSON. LoginResponse is
 * made that way and then takes its own fields from the data. The plain success and failure answers
 * are made once for an engine and shared as const objects, so asking for them, or
 * default-constructing an APIResponse, needs a current engine.
 */
#include "backend/api_response.h"

#include <array>
#include <utility>

#include "engine/core/engine.h"

namespace cf {

namespace {

// The size is written out and must grow with the list. Too many rows do not compile, but a size
// larger than the list would add rows with code 0 and an empty name.
constexpr std::array<std::pair<ERROR_STATUS, std::string_view>, 41> kErrorNames{{
    {ERROR_STATUS::UNKNOWN_ERROR, "UNKNOWN_ERROR"},
    {ERROR_STATUS::NETWORK_ERROR, "NETWORK_ERROR"},
    {ERROR_STATUS::UNGIVEN_X, "UNGIVEN_X"},
    {ERROR_STATUS::ID_ALREADY_USED, "ID_ALREADY_USED"},
    {ERROR_STATUS::PREFIX_TOO_SHORT, "PREFIX_TOO_SHORT"},
    {ERROR_STATUS::X_NOT_FOUND, "X_NOT_FOUND"},
    {ERROR_STATUS::MEMBER_NOT_FOUND, "MEMBER_NOT_FOUND"},
    {ERROR_STATUS::USER_NOT_FOUND, "USER_NOT_FOUND"},
    {ERROR_STATUS::LOGGING_NEEDS, "LOGGING_NEEDS"},
    {ERROR_STATUS::PAGE_NOT_FOUND, "PAGE_NOT_FOUND"},
    {ERROR_STATUS::FORM_ERROR, "FORM_ERROR"},
    {ERROR_STATUS::ACCESS_DENIED, "ACCESS_DENIED"},
    {ERROR_STATUS::MEMBER_NOT_IN_ORGANIZATION, "MEMBER_NOT_IN_ORGANIZATION"},
    {ERROR_STATUS::MEMBER_WRONG_ACCESS_ORGANIZATION, "MEMBER_WRONG_ACCESS_ORGANIZATION"},
    {ERROR_STATUS::MEMBER_NOT_IN_APPLICATION, "MEMBER_NOT_IN_APPLICATION"},
    {ERROR_STATUS::MEMBER_WRONG_ACCESS_APPLICATION, "MEMBER_WRONG_ACCESS_APPLICATION"},
    {ERROR_STATUS::WRONG_PASSWORD, "WRONG_PASSWORD"},
    {ERROR_STATUS::WRONG_TOKEN, "WRONG_TOKEN"},
    {ERROR_STATUS::WRONG_APP_TOKEN, "WRONG_APP_TOKEN"},
    {ERROR_STATUS::DEPRECATED_APP_VERSION, "DEPRECATED_APP_VERSION"},
    {ERROR_STATUS::INCOMPATIBLE_FACEBOOK_ID_AND_MAIL, "INCOMPATIBLE_FACEBOOK_ID_AND_MAIL"},
    {ERROR_STATUS::WRONG_CODE, "WRONG_CODE"},
    {ERROR_STATUS::ACCOUNT_NOT_VERIFIED, "ACCOUNT_NOT_VERIFIED"},
    {ERROR_STATUS::NOT_LOGGED_IN, "NOT_LOGGED_IN"},
    {ERROR_STATUS::FORBIDDEN_ACTION, "FORBIDDEN_ACTION"},
    {ERROR_STATUS::FEATURE_UNAVAILABLE, "FEATURE_UNAVAILABLE"},
    {ERROR_STATUS::ALREADY_OPERATED, "ALREADY_OPERATED"},
    {ERROR_STATUS::NOT_ENOUGH_COINS, "NOT_ENOUGH_COINS"},
    {ERROR_STATUS::FRIENDSHIP_WRONG_STATUS, "FRIENDSHIP_WRONG_STATUS"},
    {ERROR_STATUS::GAME_GIFT_WRONG_STATUS, "GAME_GIFT_WRONG_STATUS"},
    {ERROR_STATUS::GAME_REQUEST_WRONG_STATUS, "GAME_REQUEST_WRONG_STATUS"},
    {ERROR_STATUS::CHALLENGE_REQUEST_WRONG_STATUS, "CHALLENGE_REQUEST_WRONG_STATUS"},
    {ERROR_STATUS::CANNOT_RECEIVE_MONEY, "CANNOT_RECEIVE_MONEY"},
    {ERROR_STATUS::INVALID_IAP_RECEIPT, "INVALID_IAP_RECEIPT"},
    {ERROR_STATUS::COULD_NOT_FIND_OPPONENT, "COULD_NOT_FIND_OPPONENT"},
    {ERROR_STATUS::NOT_ENOUGH_X, "NOT_ENOUGH_X"},
    {ERROR_STATUS::CRYPTO_FAILED, "CRYPTO_FAILED"},
    {ERROR_STATUS::FILE_WRONG_EXTENSION, "FILE_WRONG_EXTENSION"},
    {ERROR_STATUS::FILE_FORBIDDEN_TYPE, "FILE_FORBIDDEN_TYPE"},
    {ERROR_STATUS::ARE_YOU_A_BOT, "ARE_YOU_A_BOT"},
    {ERROR_STATUS::YOU_ARE_BANNED, "YOU_ARE_BANNED"},
}};

// Leaves out data and errors, which Init reads as no data and an empty list.
std::shared_ptr<JSONObject> StatusOnly(int status) {
  auto json = MakeJSONObject();
  json->Add("status", status);
  return json;
}

/// The shared envelopes of one engine, made together (under the engine's lock for statics).
struct SharedResponses {
  // Made from JSON on purpose: the default constructor asks for SuccessResponse, which would come
  // back to this very object while it is still being made.
  std::shared_ptr<const APIResponse> success = std::make_shared<const APIResponse>(StatusOnly(1));
  std::shared_ptr<const APIResponse> fail = std::make_shared<const APIResponse>(StatusOnly(0));
  // Members are initialised in the order of their declaration, so the two login responses must
  // stay below the success and fail they copy from.
  std::shared_ptr<const LoginResponse> valid = std::make_shared<const LoginResponse>(*success);
  std::shared_ptr<const LoginResponse> invalid = std::make_shared<const LoginResponse>(*fail);
};

SharedResponses& Shared() { return Engine::Current().Static<SharedResponses>(); }

}  // namespace

// A code outside the table comes out as its number, so 9999 would read "9999", and a new server
// code still shows up in messages.
std::string NameOf(ERROR_STATUS code) {
  for (const auto& [value, name] : kErrorNames)
    if (value == code) return std::string(name);
  return std::to_string(static_cast<int32_t>(code));
}

std::string NameOf(PELLIX_STATUS status) {
  switch (status) {
    case PELLIX_STATUS::SUCCESS:
      return "SUCCESS";
    case PELLIX_STATUS::ERROR:
      return "ERROR";
  }
  // Reached because Init casts whatever number the JSON holds, which may be neither of the two
  // statuses.
  return std::to_string(static_cast<int32_t>(status));
}

PellixError::PellixError(ERROR_STATUS errorCode, const std::string& message)
    : std::runtime_error(message), code(errorCode) {}

// The code is cast unchecked: one without a name keeps its number, and ToJSON writes the same
// number back. The message becomes what().
PellixError::PellixError(const JSONNode& json)
    : PellixError(static_cast<ERROR_STATUS>(json["code"].AsInt()), json["message"].Value()) {}

APIResponse::APIResponse() { Init(SuccessResponse()->ToJSON()); }

// Everything is reset first, so an object that is filled again keeps nothing of its former answer.
// Null JSON therefore leaves an ERROR status with no data and no errors.
void APIResponse::Init(const std::shared_ptr<JSONObject>& json) {
  Status = PELLIX_STATUS::ERROR;
  Data = nullptr;
  Errors.clear();
  if (!json) return;
  Status = static_cast<PELLIX_STATUS>((*json)["status"].AsInt());
  // Data that is a text, a list or null is dropped and Data stays null. An object is shared with
  // the given JSON, not copied, so a change made through either is seen by both.
  if (JSONPtr data = json->Get("data"); data && data->IsObject())
    Data = std::static_pointer_cast<JSONObject>(data);
  if (const JSONArray* errors = (*json)["errors"].AsArray())
    for (const JSONPtr& error : errors->Items()) Errors.emplace_back(*error);
}

// The data key is left out when there is no data, while errors is set even when the list is empty.
std::shared_ptr<JSONObject> APIResponse::ToJSON() const {
  auto errors = MakeJSONArray();
  for (const PellixError& error : Errors) {
    auto item = MakeJSONObject();
    item->Add("code", static_cast<int>(error.Code()));
    item->Add("message", error.what());
    errors->Add(item);
  }
  auto json = MakeJSONObject();
  if (Data) json->Add("data", Data);
  json->Add("status", static_cast<int>(Status));
  json->Set("errors", errors);
  return json;
}

// Absent parts are skipped, so the plain success answer reads "Status : SUCCESS" and a line break,
// nothing more.
std::string APIResponse::ToString() const {
  std::string text = "Status : " + NameOf(Status) + "\n";
  if (Data) text += "Data : " + Data->ToString() + "\n";
  if (!Errors.empty()) {
    text += "Errors : [";
    for (const PellixError& error : Errors)
      text += "\tCode : " + NameOf(error.Code()) + "\n\tMessage : " + error.what() + "\n";
    text += "]";
  }
  return text;
}

std::shared_ptr<const APIResponse> APIResponse::SuccessResponse() { return Shared().success; }
std::shared_ptr<const APIResponse> APIResponse::FailResponse() { return Shared().fail; }

// The base is given null JSON instead of being default-constructed, because the default would ask
// for the shared responses, and those are still being made when they build their LoginResponses.
// Init is called in this body because a virtual call from the base's constructor does not reach
// the override here.
LoginResponse::LoginResponse(const APIResponse& response)
    : APIResponse(std::shared_ptr<JSONObject>()) {
  Init(response.ToJSON());
}

void LoginResponse::Init(const std::shared_ptr<JSONObject>& json) {
  // Goes first, as it sets the Data read below. The two fields are cleared before the early
  // return, so an answer without data does not keep the values of an earlier one.
  APIResponse::Init(json);
  IsNewUser = false;
  MergeFrom.clear();
  if (!Data) return;
  IsNewUser = (*Data)["new_user"].AsBool();
  MergeFrom = (*Data)["mergeFrom"].Value();
}

std::shared_ptr<const LoginResponse> LoginResponse::ValidResponse() { return Shared().valid; }
std::shared_ptr<const LoginResponse> LoginResponse::InvalidResponse() { return Shared().invalid; }

}  // namespace cf
