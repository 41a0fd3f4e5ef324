/*
 * Pins the exact text, hashes and arithmetic of the records a run leaves behind. JSON values are
 * put into one canonical form before they are hashed or compared, and outcome records are checked
 * through their compact text. The usage tests cover counters that stop at their maximum and times
 * that never go below zero.
 */
#include "orchestrator/run/run_records.h"

#include <gtest/gtest.h>

#include "json/parser.h"
#include "json/writer.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/run/portfolio_records.h"
#include "orchestrator/run/run_usage.h"
#include "orchestrator/run/tool_call_records.h"

namespace pellrun::orchestrator {
namespace {

json::Value parse(std::string_view text) { return json::parse(text).value(); }

TEST(CanonicalJson, HashesComputedIndependently) {
  // Expected digests from Python's hashlib over json.dumps(sort_keys=True,
  // separators=(",", ":"), ensure_ascii=False).
  EXPECT_EQ(canonical_json_sha256(
                parse(R"({"version":"unavailable","schema_version":"tool-contract-unavailable-v1","capability":"x"})")),
            "cb3497fdb879b484b28f9cbb3466f99599b29477d0c7683746573f0d2aeecd10");
  // Keys arrive out of order, and the hashed text has them sorted as b follows a, with the 0x7f
  // key last. As in Python's output, 12.0 keeps its fraction, the accented letter stays raw UTF-8
  // and the control character is escaped.
  EXPECT_EQ(canonical_json_sha256(parse("{\"b\":[1,-2,12.0,0.5,true,null],\"a\":\"\xC3\xA9\\u0001\\n\\\"\\\\\","
                                        "\"\x7f\":{}}")),
            "a0bdba5fc6738dc6b5e9cef7990550546693cb4f11f62c3e1e269e134c0c6a08");
  // A null value hashes too, and the digest is bare, with no algorithm prefix.
  const std::string hash = canonical_json_sha256(json::Value());
  EXPECT_EQ(hash.size(), 64u);
  EXPECT_EQ(hash.find("sha256:"), std::string::npos);
}

TEST(CanonicalJson, CanonicalCopiesKeepKeyOrderAtEveryDepth) {
  // The inner object sits in an array, so sorting must pass through arrays as well as objects.
  const json::Value nested = parse(R"({"z":{"y":{"b":1,"a":2}},"a":[{"d":1,"c":2}]})");
  EXPECT_EQ(json::to_compact_string(canonicalize_json_value(nested)),
            R"({"a":[{"c":2,"d":1}],"z":{"y":{"a":2,"b":1}}})");
  const auto members = canonical_object_members(nested.as_object());
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].first, "a");
  EXPECT_EQ(members[1].first, "z");
  EXPECT_EQ(json::to_compact_string(members[1].second), R"({"y":{"a":2,"b":1}})");
}

TEST(RunRecords, OutcomeRecordValueFormAndPassingCount) {
  const OutcomeRecord pass{"b1", "pass", "Verified.", parse("42"), {"verifier-audit:memory:1"}, true};
  const OutcomeRecord fail{"b2", "fail", "Rejected.", json::Value(), {}, false};
  // Status matching is case-sensitive: "Pass" is not counted, while the repeated passing record
  // below counts twice, giving 2.
  const OutcomeRecord upper{"b3", "Pass", "", json::Value(), {}, false};
  EXPECT_EQ(json::to_compact_string(outcome_record_to_value(pass)),
            R"({"branch_id":"b1","candidate":42,"evidence_refs":["verifier-audit:memory:1"],"selected":true,)"
            R"("status":"pass","summary":"Verified."})");
  const OutcomeRecord records[] = {pass, fail, upper, pass};
  EXPECT_EQ(count_passing_outcomes(records), 2u);
}

TEST(PortfolioRecords, UsageSaturatesAndKeepsTheLongestWallTime) {
  PortfolioUsage usage{UINT64_MAX, 1, 2, 300, 4};
  // The fourth field takes the larger value, so 300 and 120 give 300. The others add up, and those
  // that would overflow stay at the maximum.
  usage.add(PortfolioUsage{5, 1, 1, 120, UINT64_MAX});
  EXPECT_EQ(usage, (PortfolioUsage{UINT64_MAX, 2, 3, 300, UINT64_MAX}));
}

TEST(PortfolioRecords, LineageStatusFromVerification) {
  // A verification skipped by policy counts as a failure in the lineage.
  EXPECT_EQ(lineage_status_of(VerificationStatus::SkippedByPolicy), LineageStatus::Fail);
  EXPECT_EQ(lineage_status_text(lineage_status_of(VerificationStatus::Unavailable)), "unavailable");
  // The numbers are pinned, so reordering the enumerators breaks this test.
  EXPECT_EQ(static_cast<int>(LineageStatus::Pass), 1);
  EXPECT_EQ(static_cast<int>(LineageStatus::Error), 4);
}

TEST(ToolRecords, StatusTextForms) {
  EXPECT_EQ(tool_transaction_status_label(ToolTransactionStatus::TimedOut), "timedout");
  EXPECT_EQ(tool_transaction_status_name(ToolTransactionStatus::TimedOut), "TimedOut");
  EXPECT_EQ(tool_transaction_status_label(ToolTransactionStatus::Quarantined), "quarantined");
}

TEST(RunUsage, CountersAndSaturation) {
  RunUsage usage;
  usage.record_node();
  usage.record_node();
  usage.record_tool_call();
  // This time point lies an hour ahead; the snapshot must show 0 rather than a wrapped unsigned
  // difference.
  usage.set_wall_time(std::chrono::steady_clock::now() + std::chrono::hours(1));
  EXPECT_EQ(usage.snapshot(), (RunUsageSnapshot{0, 1, 2, 0, 0}));
  EXPECT_EQ(usage.provider_usage().source, contracts::ProviderTokenUsageSource::OfficialClientUnavailable);
  usage.reset();
  EXPECT_EQ(usage.snapshot(), RunUsageSnapshot{});
  // Plain addition would wrap to 3 here, and to 0 in the 16-bit case below.
  EXPECT_EQ(saturating_add<std::uint64_t>(UINT64_MAX - 1, 5), UINT64_MAX);
  EXPECT_EQ(saturating_add<std::uint16_t>(65535, 1), 65535);
  const auto start = std::chrono::steady_clock::now();
  // Part milliseconds are dropped: 1500.999 ms gives 1500.
  EXPECT_EQ(elapsed_ms(start, start + std::chrono::milliseconds(1500) + std::chrono::microseconds(999)), 1500u);
  EXPECT_EQ(elapsed_ms(start + std::chrono::seconds(1), start), 0u);
}

}  // namespace
}  // namespace pellrun::orchestrator
