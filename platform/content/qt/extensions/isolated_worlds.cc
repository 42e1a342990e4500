/*
 * Gives the targets of a profile the scripts that run in isolated worlds in each new document.
 * SetIsolatedWorlds stores the list with the profile and brings existing targets into line with
 * it, children included; TargetAttached gives the stored list to targets that come later. Each
 * target remembers its scripts, so that a new list adds and removes only the differences. The
 * extension bridge is installed before the scripts, whose messages it carries.
 */
#include "platform/content/qt/extensions/isolated_worlds.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/content/browser_context.h"
#include "platform/content/extension_contexts.h"
#include "platform/content/isolated_worlds.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/devtools/devtools_target.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/extensions/extension_bridge.h"
#include "platform/content/qt/page/engine_page.h"

namespace content {
namespace {

// What a profile's targets are to have.
struct ProfileWorlds {
  static constexpr std::string_view kUserDataKey = "IsolatedWorlds";
  std::vector<IsolatedWorld> worlds;
};

// What one target has been given. The engine names each script in its reply; one that is taken
// back before then goes as soon as its name is known.
class TargetWorlds {
 public:
  static constexpr std::string_view kUserDataKey = "IsolatedWorlds";

  static TargetWorlds& Of(DevToolsTarget& target) {
    if (auto* worlds = target.GetUserData<TargetWorlds>()) return *worlds;
    return target.SetUserData(std::make_unique<TargetWorlds>(target));
  }

  explicit TargetWorlds(DevToolsTarget& target) : target_(target) {}

  void Add(const IsolatedWorld& world) {
    // Shared with the reply's callback, which may still need to write to it after Keep has dropped
    // it from scripts_.
    auto script = std::make_shared<Script>(Script{.world = world});
    scripts_.push_back(script);
    target_.session().Send(
        "Page.addScriptToEvaluateOnNewDocument",
        {{"source", world.source}, {"worldName", world.name}},
        [script, weak = target_.GetWeakPtr()](const DevToolsSession::Reply& reply) {
          script->identifier = TextAt(reply.result, "identifier");
          // This is for a script taken back before its reply came: Keep had no identifier to
          // remove it by, so the removal is sent now. The target may have gone in the meantime.
          if (script->is_removed && !weak.expired()) Remove(*weak.lock(), *script);
        });
  }

  // Takes back every script that is not among `worlds`, and answers those that it keeps.
  std::vector<IsolatedWorld> Keep(const std::vector<IsolatedWorld>& worlds) {
    std::vector<IsolatedWorld> kept;
    std::erase_if(scripts_, [&](const std::shared_ptr<Script>& script) {
      if (std::ranges::find(worlds, script->world) != worlds.end()) {
        kept.push_back(script->world);
        return false;
      }
      script->is_removed = true;
      // An empty identifier means that the reply is still to come, and its callback then does the
      // removal.
      if (!script->identifier.empty()) Remove(target_, *script);
      return true;
    });
    return kept;
  }

 private:
  struct Script {
    IsolatedWorld world;
    std::string identifier;
    bool is_removed = false;
  };

  static void Remove(DevToolsTarget& target, const Script& script) {
    target.session().Send("Page.removeScriptToEvaluateOnNewDocument",
                          {{"identifier", script.identifier}});
  }

  DevToolsTarget& target_;
  std::vector<std::shared_ptr<Script>> scripts_;
};

void Apply(DevToolsTarget& target, const std::vector<IsolatedWorld>& worlds) {
  if (target.has_frames()) {
    // An empty list needs no bridge, but still goes through Keep below, which takes back all
    // earlier scripts.
    if (!worlds.empty()) InstallExtensionBridge(target);
    TargetWorlds& given = TargetWorlds::Of(target);
    // If the target has A and B and the new list is B and C, Keep takes A back and returns B, and
    // the loop adds only C. Adding B again would run it twice in each document.
    const std::vector<IsolatedWorld> kept = given.Keep(worlds);
    for (const IsolatedWorld& world : worlds) {
      if (std::ranges::find(kept, world) == kept.end()) given.Add(world);
    }
  }
  // Outside the condition, because a target without frames of its own may still have children that
  // have them.
  for (const auto& [id, child] : target.children()) Apply(*child, worlds);
}

}  // namespace

void SetIsolatedWorlds(BrowserContext& context, std::vector<IsolatedWorld> worlds) {
  EngineProfile& profile = context.engine_profile();
  auto* stored = profile.GetUserData<ProfileWorlds>();
  if (!stored) stored = &profile.SetUserData(std::make_unique<ProfileWorlds>());
  // Stored before it is applied, so that a target attached from now on gets the new list.
  stored->worlds = std::move(worlds);
  for (EnginePage* const page : profile.pages()) Apply(page->target(), stored->worlds);
}

void IsolatedWorlds::TargetAttached(DevToolsTarget& target) {
  if (!target.has_frames() || !target.page()) return;
  if (const auto* stored = target.page()->profile().GetUserData<ProfileWorlds>();
      stored && !stored->worlds.empty()) {
    InstallExtensionBridge(target);
    TargetWorlds& given = TargetWorlds::Of(target);
    // Add does not look for duplicates, so this has to run only once for a target.
    for (const IsolatedWorld& world : stored->worlds) given.Add(world);
  }
}

}  // namespace content
