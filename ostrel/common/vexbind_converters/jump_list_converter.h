#pragma once

#include "ostrel/browser/browser.h"
#include "ostrel/browser/ui/jump_list.h"
#include "vexbind/dictionary.h"

// Records of the desktop's lists of the application. A record that lacks a required member, or has
// one of the wrong type, does not convert, and neither does an array that holds one.
namespace vexbind {

template <>
struct Converter<ostrel::JumpListItemType> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, ostrel::JumpListItemType type);
  static std::optional<ostrel::JumpListItemType> FromV8(v8::Isolate* isolate,
                                                        v8::Local<v8::Value> value);
};

// A task wants "program" and "title", and "iconIndex" beside an "iconPath"; a file wants "path".
template <>
struct Converter<ostrel::JumpListItem> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const ostrel::JumpListItem& item);
  static std::optional<ostrel::JumpListItem> FromV8(v8::Isolate* isolate,
                                                    v8::Local<v8::Value> value);
};

// Without a known "type", a category with a name is a custom one, and one without the tasks.
template <>
struct Converter<ostrel::JumpListCategory> {
  static std::optional<ostrel::JumpListCategory> FromV8(v8::Isolate* isolate,
                                                        v8::Local<v8::Value> value);
};

template <>
struct Converter<ostrel::UserTask> {
  static std::optional<ostrel::UserTask> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value);
};

// Reads only the booleans; anything else counts as false.
template <>
struct Converter<ostrel::LoginItemSettings> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const ostrel::LoginItemSettings& settings);
  static std::optional<ostrel::LoginItemSettings> FromV8(v8::Isolate* isolate,
                                                         v8::Local<v8::Value> value);
};

}  // namespace vexbind
