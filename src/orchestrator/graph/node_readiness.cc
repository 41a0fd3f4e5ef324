/*
 * Decides whether a node may run by folding its incoming edges in two levels: alternatives within
 * one source, requirements across sources. dependency_ready_priority groups the edges and keeps
 * the totals, satisfied_priority judges one edge, and condition_holds judges that edge's condition
 * text against the committed outputs. Results have three outcomes throughout: an error for a
 * malformed graph, an empty optional for "not yet", and a priority for "satisfied". Nothing is
 * remembered between calls, so the answer reflects just the maps passed in.
 */
#include "orchestrator/graph/node_readiness.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/text.h"

namespace pellrun::orchestrator {

namespace {

// Conditions that hold as soon as the status rule does.
constexpr std::string_view kUpstreamCompleted = "upstream completed";
constexpr std::string_view kAlways = "always";
// Suffixes that make a condition name a committed output.
constexpr std::string_view kExistsSuffix = " exists";
constexpr std::string_view kAvailableSuffix = " available";
constexpr std::string_view kCompletedSuffix = " completed";

// The condition is reduced to an output key: " proof sketch exists " is trimmed, loses its suffix,
// becomes "proof_sketch" and is looked up in the committed outputs.
std::expected<bool, SolveError> condition_holds(const GraphEdge& edge, const json::Object& committed) {
  auto condition = edge.condition();
  if (!condition) return std::unexpected(std::move(condition).error());
  const std::string_view text = core::trim_white_space(*condition);
  // Must come before the suffix tests, because "upstream completed" also ends in " completed" and
  // would otherwise look for an output named "upstream".
  if (text.empty() || text == kUpstreamCompleted || text == kAlways) return true;
  std::string_view subject;
  if (text.ends_with(kExistsSuffix)) {
    subject = text.substr(0, text.size() - kExistsSuffix.size());
  } else if (text.ends_with(kAvailableSuffix)) {
    subject = text.substr(0, text.size() - kAvailableSuffix.size());
  } else if (text.ends_with(kCompletedSuffix)) {
    subject = text.substr(0, text.size() - kCompletedSuffix.size());
  } else {
    return std::unexpected(SolveError::invalid_graph("edge.condition"));
  }
  std::string name(core::trim_white_space(subject));
  std::replace(name.begin(), name.end(), ' ', '_');
  return committed.contains(name);
}

// The edge's priority when it is satisfied, nothing when it is not.
std::expected<std::optional<std::uint64_t>, SolveError> satisfied_priority(const GraphEdge& edge,
                                                                           std::string_view source,
                                                                           const CompletionStatus& completed,
                                                                           const json::Object& committed) {
  // Tests just the type, ahead of the completion lookup, so a non-text value is reported even
  // while the source is still pending. An unknown rule text surfaces later, once the source has
  // completed.
  if (auto text = graph_str_field(edge.object(), "on_status"); !text) return std::unexpected(std::move(text).error());
  auto done = completed.find(source);
  if (done == completed.end()) return std::optional<std::uint64_t>{};
  auto rule = edge.on_status();
  if (!rule) return std::unexpected(std::move(rule).error());
  const bool failed = done->second;
  if ((*rule == EdgeStatusRule::Success && failed) || (*rule == EdgeStatusRule::Failure && !failed)) {
    return std::optional<std::uint64_t>{};
  }
  auto holds = condition_holds(edge, committed);
  if (!holds) return std::unexpected(std::move(holds).error());
  if (!*holds) return std::optional<std::uint64_t>{};
  auto priority = edge.priority();
  if (!priority) return std::unexpected(std::move(priority).error());
  return std::optional<std::uint64_t>(*priority);
}

}  // namespace

std::expected<std::optional<std::uint64_t>, SolveError> dependency_ready_priority(
    std::string_view node_id, std::span<const GraphEdge> edges, const CompletionStatus& completed,
    const json::Object& committed) {
  // Holds pointers into the caller's edges, so it must not outlive this call. The sorted keys also
  // fix which malformed edge is reported first.
  std::map<std::string_view, std::vector<const GraphEdge*>> incoming;  // by source, graph order within
  for (const GraphEdge& edge : edges) {
    std::optional<std::string_view> to = edge.to();
    // Edges to other nodes are dropped before their "from" is read, so a bad source there cannot
    // fail this node.
    if (!to || *to != node_id) continue;
    auto from = edge.from();
    if (!from) return std::unexpected(std::move(from).error());
    incoming[*from].push_back(&edge);
  }
  // Every edge is read, so a malformed edge is reported even when an
  // earlier source already keeps the node waiting.
  std::uint64_t priority = 0;
  bool ready = true;
  for (const auto& [source, source_edges] : incoming) {
    std::optional<std::uint64_t> best;
    for (const GraphEdge* edge : source_edges) {
      auto satisfied = satisfied_priority(*edge, source, completed, committed);
      if (!satisfied) return std::unexpected(std::move(satisfied).error());
      // Smallest within a source, largest across sources: if source a offers 5 and 2 and source b
      // offers 4, a contributes 2, b contributes 4, and the node is ready with 4.
      if (*satisfied && (!best || **satisfied < *best)) best = **satisfied;
    }
    if (best) {
      priority = std::max(priority, *best);
    } else {
      ready = false;
    }
  }
  // Satisfied sources may already have raised `priority`, so it has to be discarded here when
  // another source is still waiting.
  if (!ready) return std::optional<std::uint64_t>{};
  return std::optional<std::uint64_t>(priority);
}

}  // namespace pellrun::orchestrator
