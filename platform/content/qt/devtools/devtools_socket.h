#pragma once

#include <string_view>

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

// Lets outside clients reach the server too, on 127.0.0.1 at `port` (0: any free port). Call
// before the engine starts.
void ListenForDevToolsClients(int port);

// The port that the value of "--remote-debugging-port" names: 1 to 65534, and 0 for anything else.
int RemoteDebuggingPort(std::string_view value);

}  // namespace content
