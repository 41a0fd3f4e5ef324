// Collection operations behind the strategy composition check, the
// portfolio configuration check and the portfolio runtime plan: each walks
// its input in a fixed order and builds a list by one rule. Pure.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orchestrator/run/portfolio_records.h"

namespace pellrun::orchestrator {

// The names of an ordered map (name -> count) whose count is 0, borrowed, in
// ascending name order.
template <class OrderedMap>
std::vector<std::string_view> zero_in_degree_names(const OrderedMap& counts) {
  std::vector<std::string_view> names;
  for (const auto& [name, count] : counts) {
    if (count == 0) names.push_back(name);
  }
  return names;
}

// Each plan node's id, in plan order, with the initial state Pending.
std::vector<std::pair<std::string, PortfolioBranchState>> initial_branch_entries(
    std::span<const PortfolioPlanNode> nodes);

// For each reference, counting positions from `start`: when it holds a '/',
// the text after the last '/' (empty when it ends with '/') with the
// position; references without '/' are skipped (their positions counted).
std::vector<std::pair<std::string, std::size_t>> reference_suffix_index(std::span<const std::string_view> references,
                                                                        std::size_t start);

// The same over entries that carry a reference, read by `reference_of`.
template <class Entry, class ReferenceOf>
std::vector<std::pair<std::string, std::size_t>> reference_suffix_index(std::span<const Entry> entries,
                                                                        std::size_t start, ReferenceOf reference_of) {
  std::vector<std::string_view> references;
  references.reserve(entries.size());
  for (const Entry& entry : entries) references.push_back(reference_of(entry));
  return reference_suffix_index(std::span<const std::string_view>(references), start);
}

}  // namespace pellrun::orchestrator
