/*
 * Reads a keyboard shortcut from a script's string; a value that is no string, or text that
 * StringToAccelerator refuses, gives nothing.
 */
#pragma once

#include "ostrel/browser/ui/accelerator_util.h"
#include "vexbind/converter.h"

namespace vexbind {

template <>
struct Converter<ui::Accelerator> {
  static std::optional<ui::Accelerator> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
    const auto shortcut = ConvertFromV8<std::string>(isolate, value);
    return shortcut ? accelerator_util::StringToAccelerator(*shortcut) : std::nullopt;
  }
};

}  // namespace vexbind
