// SchemaVersionV1: the one-value enumeration of the `schema_version` member
// that every version-1 document carries. It holds no data and is always
// written "v1"; the reader accepts "v1" or {"v1":null} and refuses any other
// text as an unknown variant expecting `v1`.
#pragma once

#include <cstdint>

#include "json/record.h"

namespace pellrun::contracts {

enum class SchemaVersionV1 : std::uint8_t { V1 };

constexpr auto json_spellings(SchemaVersionV1) {
  return json::spellings<SchemaVersionV1>({{SchemaVersionV1::V1, "v1"}});
}

}  // namespace pellrun::contracts
