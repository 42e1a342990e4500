#include "platform/base/logging.h"
#include "platform/os/linux/singleton_message.h"

// What a later instance sends the running one.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::string_view bytes(data, size);
  const std::optional<os::SingletonMessage> message = os::SingletonMessage::Decode(bytes);
  // What is read is what was sent.
  CHECK(!message || (!message->argv.empty() && message->Encode() == bytes));
  return 0;
}
