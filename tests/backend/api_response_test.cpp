/*
 * Replies are built from JSON text and checked in two ways: by reading and printing the envelope
 * directly, and by passing them to RequestHandler, which settles a promise. The fixture's Settle
 * turns that promise into a plain result: the error's message, or nothing when it resolved. A
 * log-out hook counts calls in the fixture, showing which refusals end a session.
 */
#include "backend/api_response.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/request_handler.h"
#include "engine/core/engine.h"

namespace cf {
namespace {

struct ReplyTest : ::testing::Test {
  // The cast is unchecked, so the text must be a JSON object; a test that needs another kind of
  // node calls Parse itself.
  std::shared_ptr<JSONObject> Object(const std::string& text) {
    return std::static_pointer_cast<JSONObject>(JSONNode::Parse(text));
  }

  /// Settles a call with `reply`; the error's message, or none when it resolved.
  std::optional<std::string> Settle(const JSONPtr& reply, bool isAdmin,
                                    std::optional<ERROR_STATUS>* code = nullptr) {
    Promise<std::shared_ptr<APIResponse>> promise;
    RequestHandler::ResolvePromise("http://127.0.0.1/api/route", reply, promise, isAdmin);
    // The promise has to be settled by the time ResolvePromise returns. The message is read as
    // soon as Catch returns, so the callback has to run within that call.
    EXPECT_FALSE(promise.IsPending());
    std::optional<std::string> message;
    promise.Catch([&](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const PellixError& pellix) {
        // The code is written only on a rejection; when the promise resolves, the caller's value
        // stays as it was.
        if (code) *code = pellix.Code();
        message = pellix.what();
      } catch (const std::exception& plain) {
        if (code) *code = std::nullopt;
        message = plain.what();
      }
    });
    return message;
  }

  // GoogleTest builds a new fixture for each test, so the engine is fresh and the count below
  // starts at zero.
  Engine engine{{.echoLog = false}};
  int logOuts = 0;
};

TEST_F(ReplyTest, ReadsAndWritesTheEnvelope) {
  const APIResponse bare(Object(R"({"status": 1})"));
  EXPECT_TRUE(bare.IsSuccess());
  EXPECT_FALSE(bare.Data);
  EXPECT_TRUE(bare.Errors.empty());

  const APIResponse full(Object(
      R"({"errors": [{"code": 601, "message": "x"}, {"code": 712, "message": "y"}],
          "status": 0, "data": {"k": [1]}})"));
  // The output order is data, status, errors, whatever order the input had.
  EXPECT_EQ(full.ToJSON()->ToString(),
            R"({"data":{"k":[1]},"status":0,"errors":[{"code":601,"message":"x"},)"
            R"({"code":712,"message":"y"}]})");
  // Code 601 prints as a name, while 712 has none and prints as its number. The number survives
  // the conversion to the enum, as the next check shows.
  EXPECT_EQ(full.ToString(),
            "Status : ERROR\nData : {\"k\":[1]}\nErrors : [\tCode : WRONG_TOKEN\n\tMessage : x\n"
            "\tCode : 712\n\tMessage : y\n]");
  EXPECT_EQ(static_cast<int>(full.Errors[1].Code()), 712);

  EXPECT_EQ(APIResponse::FailResponse()->ToJSON()->ToString(), R"({"status":0,"errors":[]})");
  EXPECT_TRUE(APIResponse().IsSuccess());
  // Without a status the reply counts as an error, and data that is not an object is dropped
  // instead of printed.
  EXPECT_EQ(APIResponse(Object(R"({"data": "not an object"})")).ToString(), "Status : ERROR\n");
}

TEST_F(ReplyTest, LoginResponseReadsThePlayerFromTheData) {
  const LoginResponse login(
      APIResponse(Object(R"({"status": 1, "data": {"new_user": true, "mergeFrom": "p7"}})")));
  EXPECT_TRUE(login.IsNewUser);
  EXPECT_EQ(login.MergeFrom, "p7");
  EXPECT_TRUE(LoginResponse::ValidResponse()->IsSuccess());
  EXPECT_FALSE(LoginResponse::InvalidResponse()->IsSuccess());
  EXPECT_FALSE(LoginResponse::ValidResponse()->IsNewUser);
}

TEST_F(ReplyTest, AWrongTokenLogsOutOnlyAMember) {
  // The hook captures this fixture, so each test that counts log-outs installs its own.
  RequestHandler::SetMemberLogOut([this] { ++logOuts; });
  const JSONPtr refused = Object(R"({"status": 0, "errors": [{"code": 601, "message": "x"},
                                                            {"code": 100, "message": "z"}]})");
  std::optional<ERROR_STATUS> code;
  // With two errors in the reply, the first one supplies both the message and the code.
  EXPECT_EQ(Settle(refused, false, &code), "x");
  EXPECT_EQ(code, ERROR_STATUS::WRONG_TOKEN);
  EXPECT_EQ(logOuts, 0);
  // The same reply now logs out, as the flag is the only thing that changed.
  EXPECT_EQ(Settle(refused, true, &code), "x");
  EXPECT_EQ(logOuts, 1);
  EXPECT_EQ(Settle(Object(R"({"status": 1})"), true), std::nullopt);
}

TEST_F(ReplyTest, ARefusalWithoutAnErrorRejectsWithNoCode) {
  RequestHandler::SetMemberLogOut([this] { ++logOuts; });
  // The three replies are an object with no error list, an array, and no reply at all.
  for (const JSONPtr& reply :
       {JSONPtr(Object(R"({"status": 0})")), JSONNode::Parse("[1]"), JSONPtr()}) {
    // Starting from a real code proves that Settle cleared it, since an untouched value would fail
    // the check below.
    std::optional<ERROR_STATUS> code = ERROR_STATUS::UNKNOWN_ERROR;
    const std::optional<std::string> message = Settle(reply, true, &code);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("http://127.0.0.1/api/route"), std::string::npos) << *message;
    EXPECT_EQ(code, std::nullopt);
  }
  // The flag was true throughout, so a refusal without the wrong-token code does not log out.
  EXPECT_EQ(logOuts, 0);
}

}  // namespace
}  // namespace cf
