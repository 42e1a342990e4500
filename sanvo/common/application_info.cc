/*
 * Derives the executable's identity from PRODUCT_NAME and PRODUCT_VERSION, with the user agent
 * built on the product string.
 */
#include "sanvo/common/application_info.h"

#include "platform/base/strings.h"
#include "platform/content/content_client.h"

namespace sanvo {

std::string GetApplicationName() { return PRODUCT_NAME; }

std::string GetApplicationVersion() { return PRODUCT_VERSION; }

std::string GetProductString() {
  // Splitting at white space and joining with nothing turns "My App" and "1.2" into "MyApp/1.2".
  return base::Join(base::Split(GetApplicationName(), " \t\n\v\f\r"), "") + '/' +
         GetApplicationVersion();
}

std::string GetUserAgentString() { return content::BuildUserAgentFromProduct(GetProductString()); }

}  // namespace sanvo
