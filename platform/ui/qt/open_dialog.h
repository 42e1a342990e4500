#pragma once

#include <QDialog>
#include <functional>
#include <memory>

namespace ui {

class Window;

// Shows `dialog` over `parent`, if any, without waiting for it. `finished` gets its result code
// once, while the dialog still exists; the dialog is deleted afterwards.
void OpenDialog(std::unique_ptr<QDialog> dialog, Window* parent,
                std::function<void(int result)> finished);

}  // namespace ui
