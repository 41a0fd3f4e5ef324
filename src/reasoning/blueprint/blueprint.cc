/*
 * Supplies the fixed names of domains and diagnostic codes, turns blueprint text and its math
 * signature into either a value or a list of findings, and derives the identity text of a
 * blueprint. The name lookups use the enumerator's value as an index into a constant table, so
 * table order and enum order must agree. Both parse functions stop at the first problem and return
 * it as a one-element list, which the format functions can print. The identity hashes the
 * serialised JSON, so it depends on the exact text the writer produces.
 */
#include "reasoning/blueprint/blueprint.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include "core/libcrypto_use.h"
#include "json/made_once.h"
#include "json/writer.h"

namespace pellrun::reasoning {
namespace {

struct DomainNames {
  MathDomain domain;
  std::string_view wire;
  std::string_view variant;
};

// Row order must follow the enum, because the lookups index by value and never compare the domain
// column. If the count grows without a new row, this still compiles and the last row is left with
// empty names. The variant column is written out because it cannot be derived from the wire label:
// "ode" prints as "ODE".
constexpr std::array<DomainNames, kMathDomainCount> kDomainNames{{
    {MathDomain::Algebra, "algebra", "Algebra"},
    {MathDomain::NumberTheory, "number_theory", "NumberTheory"},
    {MathDomain::Combinatorics, "combinatorics", "Combinatorics"},
    {MathDomain::Geometry, "geometry", "Geometry"},
    {MathDomain::DifferentialGeometry, "differential_geometry", "DifferentialGeometry"},
    {MathDomain::Topology, "topology", "Topology"},
    {MathDomain::RealAnalysis, "real_analysis", "RealAnalysis"},
    {MathDomain::ComplexAnalysis, "complex_analysis", "ComplexAnalysis"},
    {MathDomain::FunctionalAnalysis, "functional_analysis", "FunctionalAnalysis"},
    {MathDomain::Ode, "ode", "ODE"},
    {MathDomain::Pde, "pde", "PDE"},
    {MathDomain::LinearAlgebra, "linear_algebra", "LinearAlgebra"},
    {MathDomain::AbstractAlgebra, "abstract_algebra", "AbstractAlgebra"},
    {MathDomain::Probability, "probability", "Probability"},
    {MathDomain::Statistics, "statistics", "Statistics"},
    {MathDomain::Optimization, "optimization", "Optimization"},
    {MathDomain::NumericalAnalysis, "numerical_analysis", "NumericalAnalysis"},
    {MathDomain::Calculus, "calculus", "Calculus"},
    {MathDomain::General, "general", "General"},
}};

// Indexed by the code's value, so a new code needs its name at the same position: DuplicateStepId
// has value 4 and is the fifth entry.
constexpr std::array<std::string_view, 13> kCodeNames{
    "InvalidJson",         "InvalidShape",     "InvalidMathSignature",
    "PrivacyViolation",    "DuplicateStepId",  "DanglingDependency",
    "DependencyCycle",     "NoTerminalPath",   "UnknownCapability",
    "InvalidBudget",       "MissingVerificationObligation",
    "LifecycleIdentityMismatch", "UnknownField",
};

// 6ba7b812-9dad-11d1-80b4-00c04fd430c8: the RFC 4122 name space for ISO OIDs.
constexpr std::array<unsigned char, 16> kIsoOidNamespace{0x6b, 0xa7, 0xb8, 0x12, 0x9d, 0xad, 0x11, 0xd1,
                                                         0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};

constexpr std::string_view kSignaturePrefix = "math_signature must contain exactly one exact domain label: ";

}  // namespace

const std::vector<MathDomain>& all_math_domains() {
  // Built from kDomainNames rather than a second list, so the order here cannot drift from the
  // table.
  return json::made_once([] {
    std::vector<MathDomain> v;
    for (const auto& d : kDomainNames) v.push_back(d.domain);
    return v;
  });
}

std::string_view math_domain_wire_label(MathDomain domain) noexcept {
  const auto i = static_cast<std::size_t>(domain);
  // A value outside the table yields an empty view instead of an out-of-bounds read.
  return i < kDomainNames.size() ? kDomainNames[i].wire : std::string_view{};
}

std::string_view math_domain_variant_name(MathDomain domain) noexcept {
  const auto i = static_cast<std::size_t>(domain);
  return i < kDomainNames.size() ? kDomainNames[i].variant : std::string_view{};
}

const json::RecordDesc& ExactBlueprintMathSignatureV1::json_record() {
  using R = ExactBlueprintMathSignatureV1;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("ExactBlueprintMathSignatureV1", json::Closed,
                           {
                               json::field<&R::domain>("domain"),
                               json::field<&R::topic>("topic"),
                           });
  });
  return desc;
}

std::string_view diagnostic_code_name(BlueprintDiagnosticCode code) noexcept {
  const auto i = static_cast<std::size_t>(code);
  return i < kCodeNames.size() ? kCodeNames[i] : std::string_view{};
}

BlueprintDiagnostic BlueprintDiagnostic::lifecycle_identity_mismatch(std::string message,
                                                                     std::optional<std::string> step) {
  return BlueprintDiagnostic{BlueprintDiagnosticCode::LifecycleIdentityMismatch, std::move(step),
                             std::move(message)};
}

std::string format_diagnostic(const BlueprintDiagnostic& diagnostic) {
  std::string out(diagnostic_code_name(diagnostic.code));
  // With step "s2" and message "seen twice" the result is "DuplicateStepId step=s2: seen twice";
  // without a step it is "DuplicateStepId: seen twice". A step that is present but empty still
  // prints " step=".
  if (diagnostic.step) {
    out += " step=";
    out += *diagnostic.step;
  }
  out += ": ";
  out += diagnostic.message;
  return out;
}

std::vector<std::string> format_diagnostic_list(const Diagnostics& diagnostics) {
  std::vector<std::string> out;
  out.reserve(diagnostics.size());
  for (const auto& d : diagnostics) out.push_back(format_diagnostic(d));
  return out;
}

std::expected<json::Value, Diagnostics> parse_blueprint_json(std::string_view text) {
  auto parsed = json::parse(text);
  if (!parsed) {
    return std::unexpected(
        Diagnostics{{BlueprintDiagnosticCode::InvalidJson, std::nullopt, parsed.error().message()}});
  }
  // Valid JSON of another kind, such as [1], gets past the parser and is stopped here.
  if (!parsed->is_object()) {
    return std::unexpected(Diagnostics{
        {BlueprintDiagnosticCode::InvalidShape, std::nullopt, "SolutionBlueprintV1 must be a JSON object"}});
  }
  return std::move(*parsed);
}

std::expected<MathDomain, Diagnostics> parse_exact_math_signature(const json::Value& signature) {
  auto read = json::read<ExactBlueprintMathSignatureV1>(signature);
  if (!read) {
    return std::unexpected(Diagnostics{{BlueprintDiagnosticCode::InvalidMathSignature, std::nullopt,
                                        std::string(kSignaturePrefix) + read.error().text}});
  }
  // The topic is read together with the domain but dropped here.
  return read->domain;
}

std::string blueprint_identity(const json::Value& blueprint) {
  // The identity covers exactly this text, so any change in how the writer spells values changes
  // every identity.
  const std::string text = json::to_compact_string(blueprint);
  // Sized for the largest digest: SHA-1 writes 20 bytes, though only the first 16 are used.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_len = 0;
  const core::LibcryptoUse use;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // The name space bytes must be hashed before the text, as version-5 UUIDs require. The chain
  // stops at the first call that does not return 1, and EVP_MD_CTX_free accepts null, so the
  // single free below serves every outcome.
  bool ok = ctx != nullptr && EVP_DigestInit_ex(ctx, EVP_sha1(), nullptr) == 1 &&
            EVP_DigestUpdate(ctx, kIsoOidNamespace.data(), kIsoOidNamespace.size()) == 1 &&
            EVP_DigestUpdate(ctx, text.data(), text.size()) == 1 &&
            EVP_DigestFinal_ex(ctx, digest, &digest_len) == 1 && digest_len >= 16;
  EVP_MD_CTX_free(ctx);
  if (!ok) {
    // SHA-1 is always present in libcrypto; keep the contract of never
    // failing with an all-zero digest should the library refuse anyway.
    std::fill(std::begin(digest), std::end(digest), 0);
  }
  // Only the marked bits are replaced and the rest of the hash is kept: 0xa7 in byte 6 becomes
  // 0x57, and 0xe1 in byte 8 becomes 0xa1.
  digest[6] = static_cast<unsigned char>((digest[6] & 0x0f) | 0x50);  // version 5
  digest[8] = static_cast<unsigned char>((digest[8] & 0x3f) | 0x80);  // variant 10
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "uuidv5:";
  // Writes the high half of each byte first and no hyphens, so the result is always 7 + 32 = 39
  // characters.
  for (int i = 0; i < 16; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0x0f];
  }
  return out;
}

}  // namespace pellrun::reasoning
