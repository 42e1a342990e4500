#include "platform/net/registry_controlled_domain.h"

#include <libpsl.h>

namespace net {
namespace {

// The system's list when there is one, else the library's own.
const psl_ctx_t* PublicSuffixes() {
  static const psl_ctx_t* const list = [] {
    const psl_ctx_t* latest = psl_latest(nullptr);
    return latest ? latest : psl_builtin();
  }();
  return list;
}

}  // namespace

std::string GetDomainAndRegistry(std::string_view host) {
  std::string name(host);
  while (!name.empty() && name.front() == '.') name.erase(0, 1);
  if (name.empty() || !PublicSuffixes()) return {};
  const char* const domain = psl_registrable_domain(PublicSuffixes(), name.c_str());
  return domain ? domain : "";
}

}  // namespace net
