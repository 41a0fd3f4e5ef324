// Sorting a list into a set: ascending order, each value once.
#pragma once

#include <algorithm>
#include <vector>

namespace pellrun::core {

template <class T>
void sort_unique(std::vector<T>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

}  // namespace pellrun::core
