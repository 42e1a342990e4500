#pragma once

#include "platform/base/files.h"

namespace content {

// Qt can start the engine's DevTools server only on a TCP address, where every local user could
// reach it. So we name an address that no interface has and answer the server's socket calls
// ourselves: its one and only client is the other end of a socket pair, and nothing listens.
// Should our bind, listen and accept ever be bypassed, the real bind fails.
inline constexpr char kDevToolsServerHost[] = "192.0.2.255";
inline constexpr int kDevToolsServerPort = 9;

// Our end of the pair. Call once, before the engine starts.
base::ScopedFd ConnectToDevToolsServer();

}  // namespace content
