// A list member that the writers leave out when it has no element. Reading
// such a member is optional (an absent member reads as an empty list).
#pragma once

#include "json/record.h"

namespace pellrun::contracts {

template <class C>
struct OmittedWhenEmpty : C {
  static bool is_absent(const typename C::value_type& v) { return v.empty(); }
};

// The codec of a list member of type T (std::vector<...>), omitted when empty.
template <class T>
using OmitEmpty = OmittedWhenEmpty<json::Codec<T>>;

}  // namespace pellrun::contracts
