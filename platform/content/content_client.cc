/*
 * Holds a pointer to the embedder's client, without owning it, and builds user agent strings.
 */
#include "platform/content/content_client.h"

namespace content {
namespace {

ContentClient* g_client = nullptr;

}  // namespace

void SetContentClient(ContentClient& client) { g_client = &client; }

// SetContentClient must run first: the pointer is null until then.
ContentClient& GetContentClient() { return *g_client; }

std::string BuildUserAgentFromProduct(std::string_view product) {
  return "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) " +
         std::string(product) + " Safari/537.36";
}

}  // namespace content
