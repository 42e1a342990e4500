#pragma once

#include "platform/content/context_menu_params.h"
#include "platform/content/navigation_controller.h"
#include "platform/content/navigation_handle.h"
#include "platform/content/permission_manager.h"
#include "vexbind/converter.h"

namespace vexbind {

template <>
struct Converter<content::PageTransition> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, content::PageTransition transition);
};

template <>
struct Converter<content::ReloadType> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, content::ReloadType type);
};

template <>
struct Converter<content::PermissionType> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, content::PermissionType type);
};

// From a boolean.
template <>
struct Converter<content::PermissionStatus> {
  static std::optional<content::PermissionStatus> FromV8(v8::Isolate* isolate,
                                                         v8::Local<v8::Value> value);
};

template <>
struct Converter<content::ContextMenuParams> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const content::ContextMenuParams& params);
};

// A null pointer becomes null in all of these.
template <>
struct Converter<const content::NavigationEntry*> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const content::NavigationEntry* entry);
};

template <>
struct Converter<content::WebContents*> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, content::WebContents* page);
  static std::optional<content::WebContents*> FromV8(v8::Isolate* isolate,
                                                     v8::Local<v8::Value> value);
};

template <>
struct Converter<content::NavigationController*> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, content::NavigationController* controller);
};

template <>
struct Converter<const content::NavigationHandle*> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate,
                                   const content::NavigationHandle* navigation);
};

}  // namespace vexbind
