/*
 * Checks the two parts of the publisher that need no server: the guard on early use and the text
 * form of attributes.
 */
#include "analytics/pubsub_wrapper.h"

#include <gtest/gtest.h>

namespace cf {
namespace {

TEST(PubSubWrapper, RefusesUseBeforeInit) {
  // An engine exists, so only the missing Init can cause the exception.
  Engine engine{{.echoLog = false}};
  EXPECT_THROW(
      {
        try {
          PubSubWrapper::IsReady();
        } catch (const std::logic_error& error) {
          // Checks the wording, then rethrows so that EXPECT_THROW sees the type.
          EXPECT_STREQ(error.what(),
                       "You must call PubSubWrapper.Init() before using its other static methods");
          throw;
        }
      },
      std::logic_error);
}

TEST(PubSubWrapper, WritesEveryAttributeAsText) {
  const struct {
    PubSubWrapper::AttributeValue value;
    const char* text;
  } cases[] = {{true, "True"}, {false, "False"},      {int64_t{-7}, "-7"},
               {0.5, "0.5"},   {std::string(""), ""}, {std::string("a\"b"), "a\\\"b"}};
  for (const auto& [value, text] : cases)
    EXPECT_EQ(PubSubWrapper::UserPropertiesBody({{"k", value}}),
              std::string(R"({"messages":[{"attributes":{"k":")") + text + R"("}}]})");
}

}  // namespace
}  // namespace cf
