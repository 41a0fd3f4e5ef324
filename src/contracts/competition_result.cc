/*
 * Defines the JSON tables for the public result of a solve and for the annotation, trace and error
 * records nested in it. The result's table reaches the others through its term_annotations, trace
 * and errors members, so a change to a nested table also changes the written form of the whole
 * result.
 */
#include "contracts/competition_result.h"

namespace pellrun::contracts {

const json::RecordDesc& CompetitionResultV1TermAnnotationItem::json_record() {
  using R = CompetitionResultV1TermAnnotationItem;
  const json::RecordDesc& desc = json::made_once([&] {
    // The two positions are signed 64-bit integers with no range check in this table, so a
    // negative start or an end before the start passes through; code that slices text with them
    // must check first.
    return json::record<R>("CompetitionResultV1TermAnnotationItem", json::Closed, {
        json::field<&R::annotation_id>("annotation_id"),
        json::field<&R::text_source>("text_source"),
        json::field<&R::start_code_point>("start_code_point"),
        json::field<&R::end_code_point>("end_code_point"),
        json::field<&R::term>("term"),
        json::field<&R::definition>("definition"),
        json::field<&R::follow_up_prompt>("follow_up_prompt"),
    });
  });
  return desc;
}

const json::RecordDesc& CompetitionResultV1Trace::json_record() {
  using R = CompetitionResultV1Trace;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("CompetitionResultV1Trace", json::Open, {
        json::field<&R::trace_id>("trace_id"),
        json::field<&R::run_id>("run_id"),
    });
  });
  return desc;
}

const json::RecordDesc& ContractErrorV1::json_record() {
  using R = ContractErrorV1;
  const json::RecordDesc& desc = json::made_once([&] {
    // Unlike the nullable members of the delivery records, caused_by_node_id carries no null
    // marker, so an error without a node has no such member at all.
    return json::record<R>("ContractErrorV1", json::Open, {
        json::field<&R::code>("code"),
        json::field<&R::message>("message"),
        json::field<&R::retryable>("retryable"),
        json::field<&R::caused_by_node_id>("caused_by_node_id"),
    });
  });
  return desc;
}

const json::RecordDesc& CompetitionResultV1::json_record() {
  using R = CompetitionResultV1;
  const json::RecordDesc& desc = json::made_once([&] {
    // The order of these entries is part of the format for the text writer: moving one changes the
    // bytes, and with them the digest that names a stored result. The value writer sorts by name
    // and is not affected.
    return json::record<R>("CompetitionResultV1", json::Open, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::request_id>("request_id"),
        json::field<&R::status>("status"),
        json::field<&R::answer>("answer"),
        json::field<&R::reasoning_summary>("reasoning_summary"),
        json::field<&R::educational_explanation>("educational_explanation"),
        json::field<&R::term_annotations>("term_annotations"),
        json::field<&R::verification>("verification"),
        json::field<&R::tools>("tools"),
        json::field<&R::trace>("trace"),
        json::field<&R::metrics>("metrics"),
        json::field<&R::provenance>("provenance"),
        json::field<&R::errors>("errors"),
    });
  });
  return desc;
}

}  // namespace pellrun::contracts
