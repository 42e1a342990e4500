#pragma once

#include <memory>

#include "platform/base/command_line.h"
#include "platform/net/connection_settings.h"

namespace sanvo {

// What a context starts with: the system's proxy, unless switches say otherwise.
std::unique_ptr<net::ConnectionSettings> CreateConnectionSettings(
    const base::CommandLine& command_line);

}  // namespace sanvo
