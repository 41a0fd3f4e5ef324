// Records used by the record reader tests: closed and open, with defaults,
// widths, enumerations, nested records, lists and a collecting record.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"

namespace pellrun::json::testing {

// Report reads this type in its status and previous members. The enumerators are capitalised but
// the JSON spellings are not, so "Pass" is refused as an unknown variant while "pass" reads.
enum class Status { Pass, Fail, Inconclusive };
// The parameter is unnamed because only its type matters: it selects the overload for this
// enumeration. The order of the pairs is also the order in which an unknown variant message lists
// the accepted spellings, so reordering them changes the text the tests expect.
constexpr auto json_spellings(Status) {
  return spellings<Status>({{Status::Pass, "pass"}, {Status::Fail, "fail"}, {Status::Inconclusive, "inconclusive"}});
}

// A single spelling makes the unknown variant message end in "expected `v1`", without the "one of"
// used for the three spellings of Status.
enum class SchemaVersion { V1 };
constexpr auto json_spellings(SchemaVersion) { return spellings<SchemaVersion>({{SchemaVersion::V1, "v1"}}); }

// Closed, every member required.
struct Policy {
  // The tests build this record with positional braces such as Policy{"strict", 250, true}, so the
  // order of these members matters as well as the order of the field list below.
  std::string mode;
  std::uint64_t soft_deadline_ms = 0;
  bool hard_kill = false;
  friend bool operator==(const Policy&, const Policy&) = default;
  // The descriptor is a function-local static: it is built on the first call, with initialisation
  // that is safe across threads, and the returned reference stays valid until program exit.
  static const RecordDesc& json_record() {
    using R = Policy;
    // The field order fixes three things: the positions in the array form, the order the text
    // writer uses, and which missing member is reported first. Thus ["a",1] lacks index 2,
    // hard_kill, and fails with "invalid length 2".
    static const RecordDesc desc = record<R>("Policy", Closed,
                                             {
                                                 field<&R::mode>("mode"),
                                                 field<&R::soft_deadline_ms>("soft_deadline_ms"),
                                                 field<&R::hard_kill>("hard_kill"),
                                             });
    return desc;
  }
};

// Closed, two members.
struct Pair {
  std::string a;
  std::string b;
  friend bool operator==(const Pair&, const Pair&) = default;
  static const RecordDesc& json_record() {
    // Two declared names give the "expected `a` or `b`" wording, which differs from the forms for
    // one name and for three.
    static const RecordDesc desc = record<Pair>("Pair", Closed, {field<&Pair::a>("a"), field<&Pair::b>("b")});
    return desc;
  }
};

// One member.
struct Single {
  std::string only;
  static const RecordDesc& json_record() {
    // One declared name gives "expected `only`", and the length message uses the singular "1
    // element".
    static const RecordDesc desc = record<Single>("Single", Closed, {field<&Single::only>("only")});
    return desc;
  }
};

// Every member has a default: no count text.
struct Limits {
  // These initialisers are the defaults a read falls back on when a member is absent. Reading
  // [9,8] sets calls and concurrency and leaves bytes at 1024, so changing a value here changes
  // what the tests expect.
  std::uint32_t calls = 3;
  std::uint16_t concurrency = 2;
  std::size_t bytes = 1024;
  std::int32_t offset = -1;
  std::uint8_t level = 7;
  std::int64_t delta = 0;
  double ratio = 0.5;
  std::vector<std::string> tags;
  // The comparison includes ratio, so a record whose ratio is NaN is unequal even to itself.
  friend bool operator==(const Limits&, const Limits&) = default;
  static const RecordDesc& json_record() {
    using R = Limits;
    // The bytes field names the USize codec explicitly because std::size_t may be the same type as
    // a fixed-width integer, and then the member type alone could not produce "expected usize" in
    // messages. The optional() mark allows a member to be absent but not to be null.
    static const RecordDesc desc = record<R>("Limits", Closed,
                                             {
                                                 field<&R::calls>("calls").optional(),
                                                 field<&R::concurrency>("concurrency").optional(),
                                                 field<&R::bytes, USize>("bytes").optional(),
                                                 field<&R::offset>("offset").optional(),
                                                 field<&R::level>("level").optional(),
                                                 field<&R::delta>("delta").optional(),
                                                 field<&R::ratio>("ratio").optional(),
                                                 field<&R::tags>("tags").optional(),
                                             });
    return desc;
  }
};

// Open, every member required.
struct Event {
  std::uint64_t sequence = 0;
  // A raw JSON value may itself be null, so "event":null satisfies the required-member check,
  // whereas leaving the key out would not.
  Value event;
  std::string prev_hash;
  std::string event_hash;
  friend bool operator==(const Event&, const Event&) = default;
  static const RecordDesc& json_record() {
    using R = Event;
    // Open means an undeclared key is skipped instead of refused, but the four declared members
    // must still be present.
    static const RecordDesc desc = record<R>("Event", Open,
                                             {
                                                 field<&R::sequence>("sequence"),
                                                 field<&R::event>("event"),
                                                 field<&R::prev_hash>("prev_hash"),
                                                 field<&R::event_hash>("event_hash"),
                                             });
    return desc;
  }
};

// Enumerations, optional members, a nested record, a list of records, maps.
struct Report {
  SchemaVersion schema_version = SchemaVersion::V1;
  Status status = Status::Pass;
  // As a std::optional this member may be absent or null without an optional() mark on its field,
  // and both read as nullopt. When it is empty the writers leave the key out.
  std::optional<std::string> note;
  std::optional<double> score;
  Policy policy;
  std::vector<Policy> history;
  Object metadata;
  std::map<std::string, std::string> labels;
  // Unlike note and score, an empty value here is written as "previous":null, because its field is
  // marked null_when_absent().
  std::optional<Status> previous;
  std::vector<std::size_t> sizes;
  friend bool operator==(const Report&, const Report&) = default;
  static const RecordDesc& json_record() {
    using R = Report;
    // In array form the indexes follow this list. For ["v1","pass"] the absent note and score at 2
    // and 3 are acceptable, so the first required gap is policy at index 4, and the message says
    // length 4 although two elements were given.
    static const RecordDesc desc = record<R>("Report", Closed,
                                             {
                                                 field<&R::schema_version>("schema_version"),
                                                 field<&R::status>("status"),
                                                 field<&R::note>("note"),
                                                 field<&R::score>("score"),
                                                 field<&R::policy>("policy"),
                                                 field<&R::history>("history").optional(),
                                                 field<&R::metadata>("metadata").optional(),
                                                 field<&R::labels>("labels").optional(),
                                                 field<&R::previous>("previous").null_when_absent(),
                                                 field<&R::sizes, ListOf<USize>>("sizes").optional(),
                                             });
    return desc;
  }
};

// Collects the members it does not declare.
struct Bag {
  std::string name;
  Object rest;
  friend bool operator==(const Bag&, const Bag&) = default;
  static const RecordDesc& json_record() {
    // The json:: qualifier is needed because inside Bag the plain name rest finds the data member,
    // not the function template. The call replaces the Closed or Open argument, so undeclared keys
    // land in the member instead of being refused or dropped.
    static const RecordDesc desc = record<Bag>("Bag", json::rest<&Bag::rest>(), {field<&Bag::name>("name")});
    return desc;
  }
};

}  // namespace pellrun::json::testing
