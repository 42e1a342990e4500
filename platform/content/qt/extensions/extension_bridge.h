#pragma once

namespace content {

class DevToolsTarget;

// Carries the messages of extensions' script contexts in a page or frame: from them through a
// binding of the protocol, which names the calling context, and back by evaluating in it. Only
// targets of a profile with extensions get it, before their next document; a second call does
// nothing.
void InstallExtensionBridge(DevToolsTarget& target);

}  // namespace content
