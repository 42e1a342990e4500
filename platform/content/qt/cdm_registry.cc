/*
 * Keeps one process-wide list of CDMs with at most one entry per type: registering a type again
 * drops the earlier entry and puts the new one at the end.
 */
#include "platform/content/cdm_registry.h"

#include <algorithm>

#include "platform/content/qt/engine_settings.h"

namespace content {
namespace {

std::vector<CdmInfo>& Registered() {
  static std::vector<CdmInfo> registered;
  return registered;
}

}  // namespace

void CdmRegistry::RegisterCdm(CdmInfo info) {
  std::erase_if(Registered(), [&](const CdmInfo& other) { return other.type == info.type; });
  Registered().push_back(std::move(info));
}

std::vector<CdmInfo> CdmRegistry::GetAllRegisteredCdms() { return Registered(); }

bool CdmRegistry::TakesEffectNow() { return !ScopedEngineSettings::HaveBeenApplied(); }

}  // namespace content
