/*
 * Reads shortcut text, gathers the accelerators of a menu tree into a map, and runs the command
 * that an accelerator maps to. The map holds weak references to the models, so a menu may go away
 * after the map is built, and its accelerators then count as not found.
 */
#include "ostrel/browser/ui/accelerator_util.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "ostrel/common/keyboard_util.h"
#include "platform/base/logging.h"
#include "platform/base/strings.h"

namespace accelerator_util {
namespace {

using ostrel::OstrelMenuModel;

// An empty result means that the code is a key, which is how StringToAccelerator tells the two
// apart.
std::optional<ui::EventFlags> ModifierFlagOf(ui::KeyboardCode code) {
  switch (code) {
    case ui::VKEY_SHIFT:
      return ui::EF_SHIFT_DOWN;
    case ui::VKEY_CONTROL:
      return ui::EF_CONTROL_DOWN;
    case ui::VKEY_MENU:
      return ui::EF_ALT_DOWN;
    case ui::VKEY_COMMAND:
      return ui::EF_COMMAND_DOWN;
    case ui::VKEY_ALTGR:
      return ui::EF_ALTGR_DOWN;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<ui::Accelerator> StringToAccelerator(std::string_view shortcut) {
  // Compared as unsigned, since a plain char may be signed and would make these bytes negative.
  if (std::ranges::any_of(shortcut, [](unsigned char byte) { return byte > 0x7f; })) {
    LOG(ERROR) << "The accelerator string can only contain ASCII characters";
    return std::nullopt;
  }

  ui::Accelerator accelerator;
  for (const std::string& token : base::SplitList(shortcut, "+")) {
    const auto [code, shifted] = ostrel::KeyboardCodeFromStr(token);
    // A token can bring Shift with it, without "Shift" being written out.
    if (shifted) accelerator.modifiers |= ui::EF_SHIFT_DOWN;
    if (const auto flag = ModifierFlagOf(code)) {
      accelerator.modifiers |= *flag;
    } else {
      accelerator.key_code = code;
    }
  }
  // Text of modifiers alone ends here, and so does text whose last other token is unknown, because
  // that overwrites an earlier key.
  if (accelerator.key_code == ui::VKEY_UNKNOWN) {
    LOG(WARNING) << shortcut << " doesn't contain a valid key";
    return std::nullopt;
  }
  return accelerator;
}

// A loop rather than recursion, for menus nest as deep as a script likes. A submenu that appears
// in several places is read once.
void BuildAcceleratorMap(AcceleratorMap& map, OstrelMenuModel& model) {
  struct Level {
    std::weak_ptr<OstrelMenuModel> model;
    std::vector<OstrelMenuModel::Item> items;  // The delegate may change the model's own.
    size_t next = 0;
  };
  // The root counts as seen, so a submenu that leads back to it can't make the loop endless.
  std::unordered_set<const OstrelMenuModel*> seen{&model};
  std::vector<Level> levels{{model.GetWeakPtr(), model.items()}};
  while (!levels.empty()) {
    Level& level = levels.back();
    // Checked each round, as a delegate called below may have ended the model; the rest of its
    // items are then skipped.
    OstrelMenuModel* const current = level.model.lock().get();
    if (!current || level.next == level.items.size()) {
      levels.pop_back();
      continue;
    }
    // `next` moves on before a submenu is pushed, so the parent later resumes behind it. The push
    // may reallocate `levels`, after which `level` must not be used.
    const OstrelMenuModel::Item item = level.items[level.next++];
    if (item.type == OstrelMenuModel::Type::kSubmenu) {
      OstrelMenuModel* const submenu = item.submenu.lock().get();
      if (submenu && seen.insert(submenu).second)
        levels.push_back({item.submenu, submenu->items()});
    } else if (item.type != OstrelMenuModel::Type::kSeparator) {
      const auto accelerator = current->delegate().GetAcceleratorForCommandId(item.command_id);
      if (accelerator) map[*accelerator] = {level.model, item.command_id};
    }
  }
}

bool RunAcceleratorCommand(const AcceleratorMap& map, const ui::Accelerator& accelerator) {
  const auto found = map.find(accelerator);
  if (found == map.end()) return false;
  OstrelMenuModel* const model = found->second.model.lock().get();
  if (model) model->delegate().ExecuteCommand(found->second.command_id, ui::EF_NONE);
  return model;
}

}  // namespace accelerator_util
