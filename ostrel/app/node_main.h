#pragma once

namespace ostrel {

// The process that child_process.fork starts: plain Node that can read archives.
//
//   halvek --type=node [Node's options] SCRIPT [ARGUMENT...]
int NodeMain();

}  // namespace ostrel
