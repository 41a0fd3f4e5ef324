// build_chat_request: a ChatRequestRef's fields become the chat client's
// ChatRequest through ChatRequestBuilder; a refusal is BindingError Builder
// ("builder error: {}", ValueError). Plain native code: any thread, no lock.
#pragma once

#include <expected>

#include "core/chat_request_builder.h"
#include "python/binding_error.h"
#include "python/classes.h"

namespace pellrun::python {

std::expected<core::ChatRequest, BindingError> build_chat_request(const ChatRequestRecord& snapshot);

}  // namespace pellrun::python
