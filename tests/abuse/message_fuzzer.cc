/*
 * Reads the input as JSON and then as a host message, and checks that a plain message's channel
 * and arguments, written out again, still parse as JSON.
 */
#include "ostrel/common/api/api_messages.h"
#include "platform/base/logging.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::optional<ostrel::HostMessage> message =
      ostrel::ReadHostMessage(base::ParseJson({data, size}).value_or(nullptr));

  // An application may well send back what it was sent.
  if (const auto* plain =
          message ? std::get_if<ostrel::OstrelViewHostMsg_Message>(&*message) : nullptr)
    CHECK(base::ParseJson(
        base::ToJson(ostrel::WriteMessage({false, plain->channel, plain->arguments}))));
  return 0;
}
