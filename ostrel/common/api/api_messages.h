#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/base/values.h"

// The messages between a page and the application. Each travels as the JSON data
//
//   [type, [parameter...], [[path, base64]...]]
//
// whose last list holds the binary values: `path` is the indices and keys that lead from the
// parameters to the null that keeps a value's place. lumeth/renderer/messages.js is the other end.
namespace ostrel {

constexpr int MessageType(int number) { return (43 << 16) + number; }

struct OstrelViewHostMsg_Message {
  static constexpr int kType = MessageType(21);
  std::string channel;
  base::ListValue arguments;
};

// The page waits for a text.
struct OstrelViewHostMsg_Message_Sync {
  static constexpr int kType = MessageType(26);
  std::string channel;
  base::ListValue arguments;
};

// A page cannot map memory, so both shared messages carry the block's value.
struct OstrelViewHostMsg_Message_Shared {
  static constexpr int kType = MessageType(30);
  std::string channel;
  base::Value value;
};

// Calls a route of one of the context's native handlers.
struct OstrelViewHostMsg_CallNative {
  static constexpr int kType = MessageType(50);
  std::string handler;
  std::string route;
  base::ListValue arguments;
};

struct OstrelViewMsg_Message {
  static constexpr int kType = MessageType(35);
  bool send_to_all;
  std::string channel;
  base::ListValue arguments;
};

struct OstrelViewMsg_Message_Shared {
  static constexpr int kType = MessageType(39);
  std::string channel;
  base::Value value;
};

// An event of the guest that an element of the page shows.
struct OstrelViewMsg_GuestViewEvent {
  static constexpr int kType = MessageType(61);
  std::string name;
  int guest_instance_id;
  int element_instance_id;
  base::Value arguments;
};

using HostMessage = std::variant<OstrelViewHostMsg_Message, OstrelViewHostMsg_Message_Sync,
                                 OstrelViewHostMsg_Message_Shared, OstrelViewHostMsg_CallNative>;

// Takes any tree, and depends on nothing else.
std::optional<HostMessage> ReadHostMessage(base::Value message);

base::Value WriteMessage(OstrelViewMsg_Message message);
base::Value WriteMessage(OstrelViewMsg_Message_Shared message);
base::Value WriteMessage(OstrelViewMsg_GuestViewEvent message);

}  // namespace ostrel
