#pragma once

#include "platform/base/command_line.h"
#include "platform/net/connection_settings.h"

namespace ostrel {

// The default TLS settings, less the cipher suites that the command line names.
class OstrelSSLConfigService {
 public:
  explicit OstrelSSLConfigService(const base::CommandLine& command_line);

  const net::SSLConfig& GetSSLConfig() const { return config_; }

 private:
  net::SSLConfig config_;
};

}  // namespace ostrel
