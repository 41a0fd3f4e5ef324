/*
 * Exercises the reading of a document made of a strategy profile and a tool dispatch descriptor,
 * then of the descriptor and its mode alone. The document tests start from a valid value built by
 * the helpers and change one thing at a time. The document refuses undeclared members, while the
 * descriptor skips them. Reading and checking are separate steps: a descriptor with unsuitable
 * contents still reads, and only validate() turns it down. Error texts are compared in full, so a
 * change of wording or of member order shows up here.
 */
#include "contracts/inline_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "document_test_util.h"
#include "portfolio_config_sample.h"

namespace pellrun::contracts {
namespace {

using testing::kPlainConfig;
using testing::parse_or_die;
using testing::read_error;

// Sixty-four hexadecimal digits in mixed case. The reading test expects validate() to accept a
// descriptor with this hash, so upper-case digits must stay allowed.
constexpr const char* kHash = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef";

// The default mode gives a descriptor that reads and validates; passing another text lets a
// refusal case reach the mode reader with the rest intact.
json::Value descriptor_value(const char* mode = "json_argument_materialization") {
  json::Object o;
  o.insert_or_assign("schema_version", json::Value("v1"));
  o.insert_or_assign("mode", json::Value(mode));
  o.insert_or_assign("profile_hash", json::Value(kHash));
  return json::Value(std::move(o));
}

// The profile is parsed anew on each call, so a case can alter its own document without touching
// another.
json::Value document(json::Value descriptor) {
  json::Object o;
  o.insert_or_assign("strategy_profile", parse_or_die(kPlainConfig));
  o.insert_or_assign("tool_dispatch", std::move(descriptor));
  return json::Value(std::move(o));
}

// An empty result means the value was read, so a row with an empty message would assert success.
std::string error_of(const json::Value& v) {
  auto r = InlineCanonicalProfileDocument::deserialize(v);
  return r ? std::string() : r.error().text;
}

TEST(InlineProfileTest, ReadsObjectAndArrayFormsAlike) {
  auto doc = InlineCanonicalProfileDocument::deserialize(document(descriptor_value()));
  ASSERT_TRUE(doc.has_value()) << doc.error().text;
  EXPECT_EQ(doc->strategy_profile, StrategyPortfolioConfigV1::deserialize(parse_or_die(kPlainConfig)).value());
  EXPECT_EQ(doc->tool_dispatch.mode, core::ToolDispatchMode::JsonArgumentMaterialization);
  EXPECT_EQ(doc->tool_dispatch.profile_hash, kHash);
  EXPECT_TRUE(doc->tool_dispatch.validate().has_value());

  // In array form the members are taken by position, profile first and descriptor second, and the
  // result must equal the one read from the object.
  auto from_array =
      InlineCanonicalProfileDocument::deserialize(json::Value(json::Array{parse_or_die(kPlainConfig), descriptor_value()}));
  ASSERT_TRUE(from_array.has_value()) << from_array.error().text;
  EXPECT_EQ(*from_array, *doc);
}

TEST(InlineProfileTest, Refusals) {
  json::Value third = document(descriptor_value());
  third.as_object().insert_or_assign("tools", json::Value(json::Array{}));
  json::Value only_profile = document(descriptor_value());
  only_profile.as_object().erase("tool_dispatch");
  json::Value bad_profile = document(descriptor_value());
  // The extra member goes inside the profile, not beside it, so the error lists the names of the
  // configuration and not the two names of the outer document.
  bad_profile.as_object().find("strategy_profile")->as_object().insert_or_assign("x", json::Value(1));
  // When both members are absent, strategy_profile is the one reported, as it comes first in the
  // record. Array lengths fail in two ways: one element is too few and the message names the
  // struct and its size, while three are too many and the message speaks only of the array.
  const struct {
    json::Value input;
    std::string message;
  } cases[] = {
      {third, "unknown field `tools`, expected `strategy_profile` or `tool_dispatch`"},
      {only_profile, "missing field `tool_dispatch`"},
      {parse_or_die("{}"), "missing field `strategy_profile`"},
      {parse_or_die(R"({"tool_dispatch":{"schema_version":"v1","mode":"blueprint_direct","profile_hash":""}})"),
       "missing field `strategy_profile`"},
      {bad_profile, std::string("unknown field `x`, expected one of `schema_version`, `config_id`, `config_version`, "
                                "`routing_policy`, `context_admission_policy`, `state_policy`, `modules`, "
                                "`composition`, `winner_policy`, `cancellation_policy`, `budget`, "
                                "`registry_snapshot`, `config_patches`, `config_hash`")},
      {json::Value(json::Array{parse_or_die(kPlainConfig)}),
       "invalid length 1, expected struct InlineCanonicalProfileDocument with 2 elements"},
      {json::Value(json::Array{parse_or_die(kPlainConfig), descriptor_value(), json::Value()}),
       "invalid length 3, expected fewer elements in array"},
      {parse_or_die("null"), "invalid type: null, expected struct InlineCanonicalProfileDocument"},
      {document(descriptor_value("Blueprint_direct")),
       "unknown variant `Blueprint_direct`, expected one of `blueprint_direct`, `json_argument_materialization`, "
       "`model_tool_call_compat`"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.input), c.message) << json::to_compact_string(c.input);
}

TEST(ToolDispatchDescriptorTest, OpenRecordReadsAnyTextsAndDropsExtras) {
  // A mode may be written as an object with one member whose value is null, which reads the same
  // as the plain text. The member "extra" is skipped, and neither "v2" nor the short hash stops
  // the reading.
  auto d = read_tool_dispatch_descriptor(
      parse_or_die(R"({"schema_version":"v2","mode":{"model_tool_call_compat":null},"profile_hash":"short","extra":[1]})"));
  ASSERT_TRUE(d.has_value()) << d.error().text;
  EXPECT_EQ(d->schema_version, "v2");
  EXPECT_EQ(d->mode, core::ToolDispatchMode::ModelToolCallCompat);
  // Reading does not judge contents; the descriptor checks do.
  ASSERT_FALSE(d->validate().has_value());
  EXPECT_EQ(d->validate().error().code(), "unsupported_tool_dispatch_descriptor");
  // Writing restores the plain spelling of the mode, sorts the members by name and leaves out
  // "extra", which the record never held.
  EXPECT_EQ(json::to_compact_string(tool_dispatch_descriptor_to_value(*d)),
            R"({"mode":"model_tool_call_compat","profile_hash":"short","schema_version":"v2"})");
}

TEST(ToolDispatchDescriptorTest, Refusals) {
  using D = core::ToolDispatchDescriptorV1;
  // Missing members are reported in the order of the record: the second row lacks both
  // schema_version and profile_hash, and schema_version is named. The array form needs exactly
  // three elements, so two and four are both refused.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"schema_version":"v1","mode":"blueprint_direct","profile_hash":7})", "invalid type: integer `7`, expected a string"},
      {R"({"mode":"blueprint_direct"})", "missing field `schema_version`"},
      {R"({"schema_version":"v1","profile_hash":""})", "missing field `mode`"},
      {R"({"schema_version":"v1","mode":"blueprint_direct"})", "missing field `profile_hash`"},
      {R"({"schema_version":"v1","mode":3,"profile_hash":""})", "invalid type: integer `3`, expected string or map"},
      {R"(["v1","blueprint_direct"])", "invalid length 2, expected struct ToolDispatchDescriptorV1 with 3 elements"},
      {R"(["v1","blueprint_direct","h",1])", "invalid length 4, expected fewer elements in array"},
      {R"("v1")", "invalid type: string \"v1\", expected struct ToolDispatchDescriptorV1"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error<D>(c.text), c.message) << c.text;
}

TEST(ToolDispatchModeTest, SpellingsAreCoreTexts) {
  // The modes are listed by hand, so a new one is covered only after it is added here. Each must
  // be written as the core text and be read back from that same text.
  for (auto mode : {core::ToolDispatchMode::BlueprintDirect, core::ToolDispatchMode::JsonArgumentMaterialization,
                    core::ToolDispatchMode::ModelToolCallCompat}) {
    EXPECT_EQ(tool_dispatch_mode_to_value(mode), json::Value(core::tool_dispatch_mode_text(mode)));
    EXPECT_EQ(read_tool_dispatch_mode(json::Value(core::tool_dispatch_mode_text(mode))).value(), mode);
  }
  EXPECT_EQ(read_tool_dispatch_mode(json::Value(5)).error().text, "invalid type: integer `5`, expected string or map");
}

}  // namespace
}  // namespace pellrun::contracts
