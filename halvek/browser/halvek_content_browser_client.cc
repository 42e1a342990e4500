#include "halvek/browser/halvek_content_browser_client.h"

namespace halvek {

void HalvekContentBrowserClient::SetApplicationLocale(std::string locale) {
  static_cast<HalvekContentBrowserClient&>(Get()).locale_ = std::move(locale);
}

}  // namespace halvek
