/*
 * Turns plan nodes and slash-separated references into ordered lists of pairs that own their
 * strings, so the results do not depend on the input's lifetime.
 */
#include "orchestrator/run/portfolio_collections.h"

namespace pellrun::orchestrator {

std::vector<std::pair<std::string, PortfolioBranchState>> initial_branch_entries(
    std::span<const PortfolioPlanNode> nodes) {
  std::vector<std::pair<std::string, PortfolioBranchState>> entries;
  entries.reserve(nodes.size());
  for (const PortfolioPlanNode& node : nodes) entries.emplace_back(node.node_id, branch_state::Pending{});
  return entries;
}

// With start 2, the references "a/b", "c", "d/e/f" and "g/" give ("b", 2), ("f", 4) and ("", 5).
// Duplicate suffixes are all kept.
std::vector<std::pair<std::string, std::size_t>> reference_suffix_index(std::span<const std::string_view> references,
                                                                        std::size_t start) {
  std::vector<std::pair<std::string, std::size_t>> index;
  std::size_t position = start;
  for (std::string_view reference : references) {
    const std::size_t slash = reference.rfind('/');
    if (slash != std::string_view::npos) index.emplace_back(std::string(reference.substr(slash + 1)), position);
    ++position;
  }
  return index;
}

}  // namespace pellrun::orchestrator
