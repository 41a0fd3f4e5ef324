// The sockets of this process's transfers, kept on record so that a forked
// child lets go of its copies at once.
//
// A child made by fork() shares every socket of its parent: the parent's
// pooled connections and the ones in flight. Anything the child did with
// one would reach the parent's peer: a read takes the parent's reply, a
// write puts a request into the parent's stream, and libcurl's clean-up of
// a connection reads and sends a TLS close_notify on it (a shutdown() would
// end it for both). So the child only closes its copies of the descriptors,
// right at the fork, which leaves the parent's connections exactly as they
// were; the child never uses the parent's connection caches (they are
// per process, http_transport.cc) nor its engine (http_engine.h).
//
// Descriptors from kRecordedDescriptors on are not on record: a child keeps
// those copies open, untouched, until it ends. The sockets are opened with
// close-on-exec, so a program started with exec gets none of them.
#pragma once

#include <curl/curl.h>

#include <vector>

namespace pellrun::client {

// Descriptors below this are on record (one bit each).
inline constexpr int kRecordedDescriptors = 1 << 16;

// Makes libcurl open and close the sockets of `easy` through the record.
void record_transfer_sockets(CURL* easy);

// The descriptors on record now, in increasing order.
std::vector<int> recorded_transfer_sockets();

}  // namespace pellrun::client
