/*
 * Exercises the chat request builder and the record helpers beside it. Builder tests fill slots
 * through chained setters, then call build() on an rvalue, which yields either a request or an
 * error whose form and display text are compared. Building drains the builder, so what a second
 * build reports depends on what was set since the first. The remaining tests pin the text
 * spellings of roles, tool kinds and finish reasons, and how a response gives up its first message
 * text. Most inputs sit in tables whose name or text is streamed into a failure.
 */
#include "core/chat_request_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/chat_records.h"

namespace pellrun::core {
namespace {

Message user_message(std::string text) {
  Message m;
  m.role = Role::User;
  m.content = std::move(text);
  return m;
}

// A missing model and an empty one get the same message, and so do missing messages and an empty
// list. When both are wrong the model's message wins, so a caller sees one fault at a time: the
// "nothing set" row reports the model and says nothing of messages.
TEST(ChatRequestBuilderTest, ModelIsCheckedBeforeMessages) {
  struct Case {
    const char* name;
    std::optional<std::string> model;
    std::optional<std::vector<Message>> messages;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"nothing set", std::nullopt, std::nullopt, "chat request requires a model"},
      {"no model", std::nullopt, std::vector<Message>{user_message("hi")}, "chat request requires a model"},
      {"empty model", std::string(), std::vector<Message>{user_message("hi")}, "chat request requires a model"},
      {"empty model, no messages", std::string(), std::nullopt, "chat request requires a model"},
      {"model, no messages", std::string("m"), std::nullopt, "chat request requires at least one message"},
      {"model, empty messages", std::string("m"), std::vector<Message>{},
       "chat request requires at least one message"},
  };
  for (const Case& c : cases) {
    ChatRequestBuilder builder;
    // A setter is called only when the row holds a value, which keeps "never set" distinct from
    // "set to empty".
    if (c.model) builder.model(*c.model);
    if (c.messages) builder.messages(*c.messages);
    auto built = std::move(builder).build();
    // ASSERT rather than EXPECT, because error() may be read only when the build failed; a failure
    // here ends the whole table.
    ASSERT_FALSE(built.has_value()) << c.name;
    EXPECT_EQ(built.error().form(), ChatRequestBuilderError::Form::Validation) << c.name;
    EXPECT_EQ(built.error().display(), c.expected) << c.name;
  }
}

// The model check is for emptiness only: one space passes and arrives unchanged in the request.
TEST(ChatRequestBuilderTest, ModelOfOneSpaceIsNotTrimmedAway) {
  ChatRequestBuilder builder;
  builder.model(" ").messages({user_message("hi")});
  auto built = std::move(builder).build();
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(built->model, " ");
}

TEST(ChatRequestBuilderTest, EmptySlotsTakeTheirDefaults) {
  ChatRequestBuilder builder;
  builder.model("m").messages({user_message("hi")});
  auto built = std::move(builder).build();
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(built->model, "m");
  ASSERT_EQ(built->messages.size(), 1u);
  EXPECT_EQ(built->messages[0], user_message("hi"));
  EXPECT_EQ(built->temperature, std::nullopt);
  EXPECT_EQ(built->top_p, std::nullopt);
  EXPECT_EQ(built->max_tokens, std::nullopt);
  // Unlike the optional slots around it, an unset n shows up as plain 0, so zero has to be read as
  // "not chosen".
  EXPECT_EQ(built->n, 0u);
  EXPECT_FALSE(built->stream);
  EXPECT_EQ(built->user, std::nullopt);
  EXPECT_TRUE(built->tools.empty());
  EXPECT_EQ(built->tool_choice, std::nullopt);
  EXPECT_EQ(built->thinking_mode, std::nullopt);
  EXPECT_TRUE(built->extra.empty());
}

TEST(ChatRequestBuilderTest, EverySlotReachesTheRequestAndLaterSettersReplace) {
  ToolDefinition tool;
  tool.function.name = "f";
  tool.function.parameters = json::Value(nullptr);
  Message system;
  system.role = Role::System;
  system.content = "be brief";

  ChatRequestBuilder builder;
  // model and messages are each set twice. The second call must replace the first: appending would
  // leave four messages, starting with "dropped", instead of the three expected.
  builder.model("first")
      .model("second")
      .messages({user_message("dropped")})
      .messages({system, user_message("a"), user_message("b")})
      .temperature(0.2f)
      .top_p(0.9f)
      .max_tokens(1024)
      .n(2)
      .stream(true)
      .user("end-user")
      .tools({tool})
      .tool_choice(json::Value("auto"))
      .thinking_mode(false)
      .extra(json::Object{{"seed", json::Value(7)}});
  auto built = std::move(builder).build();
  ASSERT_TRUE(built.has_value());

  // The expected request is filled field by field, without the builder, and compared whole, so a
  // setter that wrote to the wrong slot would show as a difference.
  ChatRequest expected;
  expected.model = "second";
  expected.messages = {system, user_message("a"), user_message("b")};
  expected.temperature = 0.2f;
  expected.top_p = 0.9f;
  expected.max_tokens = 1024u;
  expected.n = 2;
  expected.stream = true;
  expected.user = "end-user";
  expected.tools = {tool};
  expected.tool_choice = json::Value("auto");
  expected.thinking_mode = false;
  expected.extra = json::Object{{"seed", json::Value(7)}};
  EXPECT_EQ(*built, expected);
}

// Both builders are used again after std::move on purpose: build() leaves an emptied builder that
// can be filled anew, not one that is off limits.
TEST(ChatRequestBuilderTest, BuildEmptiesTheBuilderWhateverTheOutcome) {
  ChatRequestBuilder refused;
  refused.messages({user_message("kept?")}).temperature(1.0f);
  ASSERT_FALSE(std::move(refused).build().has_value());
  // What the refused build held is gone: adding only a model is not enough.
  refused.model("m");
  auto again = std::move(refused).build();
  ASSERT_FALSE(again.has_value());
  // The first build failed for want of a model. With "m" now set, the check moves on to the
  // messages and finds none, which shows that the refused build discarded "kept?".
  EXPECT_EQ(again.error().display(), "chat request requires at least one message");

  ChatRequestBuilder accepted;
  accepted.model("m").messages({user_message("x")});
  ASSERT_TRUE(std::move(accepted).build().has_value());
  auto second = std::move(accepted).build();
  ASSERT_FALSE(second.has_value());
  // The model is checked first, so this text proves only that the model is gone after a successful
  // build.
  EXPECT_EQ(second.error().display(), "chat request requires a model");
}

TEST(ChatRequestBuilderErrorTest, DisplaysEachForm) {
  EXPECT_EQ(ChatRequestBuilderError::uninitialized_field("model").display(), "`model` must be initialized");
  // A validation message is displayed verbatim, while the uninitialized-field form wraps the field
  // name in backticks and adds its own wording.
  EXPECT_EQ(ChatRequestBuilderError::validation("chat request requires a model").display(),
            "chat request requires a model");
}

TEST(ChatRecordsTest, RoleAndToolKindSpellings) {
  const std::vector<std::pair<Role, std::string_view>> roles = {
      {Role::System, "system"}, {Role::User, "user"}, {Role::Assistant, "assistant"}, {Role::Tool, "tool"}};
  for (const auto& [role, text] : roles) {
    EXPECT_EQ(role_text(role), text);
    EXPECT_EQ(role_from_text(text), role);
  }
  // Pins the numeric value as well: inserting or reordering roles before Tool would change it and
  // fail here.
  EXPECT_EQ(static_cast<int>(Role::Tool), 3);
  // Role lookup is exact and case-sensitive, and unknown text gives nullopt instead of falling
  // back to some role.
  EXPECT_EQ(role_from_text("User"), std::nullopt);
  EXPECT_EQ(role_from_text("developer"), std::nullopt);
  EXPECT_EQ(tool_kind_text(ToolKind::Function), "function");
  EXPECT_EQ(tool_kind_from_text("function"), ToolKind::Function);
  EXPECT_EQ(tool_kind_from_text("Function"), std::nullopt);
}

TEST(ChatRecordsTest, FinishReasonSpellings) {
  // Parsing a finish reason cannot fail: empty text, another case or a trailing space all become
  // Other. Text that became Other is therefore not recoverable, as Other is always written back as
  // "other".
  const std::vector<std::pair<std::string_view, FinishReason>> cases = {
      {"stop", FinishReason::Stop},
      {"length", FinishReason::Length},
      {"tool_calls", FinishReason::ToolCalls},
      {"content_filter", FinishReason::ContentFilter},
      {"other", FinishReason::Other},
      {"", FinishReason::Other},
      {"STOP", FinishReason::Other},
      {"stop ", FinishReason::Other},
  };
  for (const auto& [text, reason] : cases) EXPECT_EQ(finish_reason_from_str(text), reason) << text;
  EXPECT_EQ(finish_reason_text(FinishReason::ToolCalls), "tool_calls");
  EXPECT_EQ(finish_reason_text(FinishReason::ContentFilter), "content_filter");
  EXPECT_EQ(finish_reason_text(FinishReason::Other), "other");
}

// nullopt and "" are kept apart here, since a message may lack content altogether or hold an empty
// string.
Choice choice_with(std::optional<std::string> content) {
  Choice c;
  c.message.role = Role::Assistant;
  c.message.content = std::move(content);
  return c;
}

TEST(ChatResponseTest, FirstMessageTextLooksOnlyAtTheFirstChoice) {
  struct Case {
    const char* name;
    std::vector<Choice> choices;
    std::string expected;
  };
  // Trimming covers Unicode white space such as U+3000 and U+0085 at both ends, not just ASCII,
  // and leaves inner spaces alone. A first choice with null or empty content yields "", never the
  // "later" of the second choice.
  const std::vector<Case> cases = {
      {"trimmed", {choice_with("  42 \n")}, "42"},
      {"no choices", {}, ""},
      {"first without content", {choice_with(std::nullopt), choice_with("later")}, ""},
      {"first empty", {choice_with(""), choice_with("later")}, ""},
      {"unicode white space", {choice_with("\u3000\u00a0answer\u2028\u0085")}, "answer"},
      {"inner space kept", {choice_with("\ta b\t")}, "a b"},
      {"only white space", {choice_with(" \r\n\t")}, ""},
  };
  for (const Case& c : cases) {
    ChatResponse response;
    response.choices = c.choices;
    EXPECT_EQ(response.first_message_text(), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace pellrun::core
