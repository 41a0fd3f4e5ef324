// The record framework in one include: codecs (json/codec.h), enumerations
// (json/enumeration.h), record tables (json/record_table.h) and tagged
// enumerations (json/tagged.h). Document headers include this one.
#pragma once

#include "json/codec.h"
#include "json/enumeration.h"
#include "json/record_table.h"
#include "json/tagged.h"
