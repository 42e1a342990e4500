#include "ostrel/browser/net/ostrel_ssl_config_service.h"

#include "platform/base/logging.h"
#include "platform/base/strings.h"

namespace ostrel {
namespace {

// "0x002F"
std::optional<uint16_t> ParseCipherSuite(std::string_view text) {
  if (text.size() != 6 || !base::EqualsIgnoringCase(text.substr(0, 2), "0x")) return std::nullopt;
  return base::ParseInteger<uint16_t>(text.substr(2), 16);
}

}  // namespace

OstrelSSLConfigService::OstrelSSLConfigService(const base::CommandLine& command_line) {
  for (const std::string& text :
       base::SplitList(command_line.GetSwitchValue("cipher-suite-blacklist"), ",")) {
    if (const std::optional<uint16_t> suite = ParseCipherSuite(text))
      config_.disabled_cipher_suites.push_back(*suite);
    else
      LOG(ERROR) << "Ignoring unrecognised cipher suite : " << text;
  }
}

}  // namespace ostrel
