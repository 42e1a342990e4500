/*
 * Presents page data and page objects to scripts. Plain data, such as a context menu's details or
 * a history entry, is copied into a new script object, with enumerators and flags turned into
 * names. Pages, navigation controllers and navigations are live objects and go out as wrappers
 * from the api classes instead. Two conversions run the other way: from a wrapper back to its
 * page, and from a boolean to a permission status.
 */
#include "ostrel/common/vexbind_converters/content_converter.h"

#include "ostrel/browser/api/ostrel_api_navigation_controller.h"
#include "ostrel/browser/api/ostrel_api_navigation_handle.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "platform/ui/clipboard.h"
#include "vexbind/dictionary.h"

namespace vexbind {
namespace {

// `names` are in the order of the enumerators.
template <typename Enum>
v8::Local<v8::Value> NameOf(v8::Isolate* isolate, Enum value,
                            std::initializer_list<std::string_view> names) {
  // The enumerator itself is the index, and nothing checks it against the list. Each list must
  // therefore cover its whole enumeration, counted from 0 without gaps: a ReloadType of 2 gives
  // "bypassingCache". A new enumerator needs its name at the same position in the same change.
  return StringToV8(isolate, names.begin()[static_cast<size_t>(value)]);
}

Dictionary FlagsToV8(v8::Isolate* isolate, int flags,
                     std::initializer_list<std::pair<std::string_view, int>> names) {
  Dictionary result = Dictionary::CreateEmpty(isolate);
  // Every name is set, so a script finds false for a cleared flag rather than a missing property.
  for (const auto& [name, flag] : names) result.Set(name, (flags & flag) != 0);
  return result;
}

Dictionary MediaFlagsToV8(v8::Isolate* isolate, int flags) {
  using enum content::ContextMenuParams::MediaFlag;
  return FlagsToV8(isolate, flags,
                   {{"inError", kInError},
                    {"isPaused", kPaused},
                    {"isMuted", kMuted},
                    {"hasAudio", kHasAudio},
                    {"isLooping", kLoop},
                    {"isControlsVisible", kControls},
                    {"canToggleControls", kCanToggleControls},
                    {"canRotate", kCanRotate}});
}

Dictionary EditFlagsToV8(v8::Isolate* isolate, int flags) {
  using enum content::ContextMenuParams::EditFlag;
  // The clipboard is asked only if the page itself allows pasting. With an empty clipboard the bit
  // is cleared in this function's own copy of the flags, so the caller's params stay as they are.
  if (flags & kCanPaste && ui::Clipboard().ReadAvailableFormats().empty()) flags &= ~kCanPaste;
  return FlagsToV8(isolate, flags,
                   {{"canUndo", kCanUndo},
                    {"canRedo", kCanRedo},
                    {"canCut", kCanCut},
                    {"canCopy", kCanCopy},
                    {"canPaste", kCanPaste},
                    {"canDelete", kCanDelete},
                    {"canSelectAll", kCanSelectAll}});
}

}  // namespace

v8::Local<v8::Value> Converter<content::ContextMenuParams>::ToV8(
    v8::Isolate* isolate, const content::ContextMenuParams& params) {
  // These names are not fixed, so they get an object of their own, where none can replace one of
  // the properties set below.
  Dictionary properties = Dictionary::CreateEmpty(isolate);
  for (const auto& [name, value] : params.properties) properties.Set(name, value);
  return Dictionary::CreateEmpty(isolate)
      .Set("x", params.position.x)
      .Set("y", params.position.y)
      .Set("linkURL", params.link_url)
      .Set("linkText", params.link_text)
      .Set("pageURL", params.page_url)
      .Set("frameURL", params.frame_url)
      .Set("srcURL", params.src_url)
      .Set("mediaType", NameOf(isolate, params.media_type,
                               {"none", "image", "video", "audio", "canvas", "file", "plugin"}))
      .Set("mediaFlags", MediaFlagsToV8(isolate, params.media_flags))
      .Set("hasImageContents", params.has_image_contents)
      .Set("isEditable", params.is_editable)
      .Set("editFlags", EditFlagsToV8(isolate, params.edit_flags))
      .Set("selectionText", params.selection_text)
      .Set("titleText", params.title_text)
      .Set("misspelledWord", params.misspelled_word)
      .Set("dictionarySuggestions", params.dictionary_suggestions)
      .Set("menuSourceType", NameOf(isolate, params.source_type, {"none", "mouse", "keyboard"}))
      .Set("properties", properties)
      .GetHandle();
}

// Goes by position like the other enumerations: 0 gives "link" and 5 gives "reload".
v8::Local<v8::Value> Converter<content::PageTransition>::ToV8(v8::Isolate* isolate,
                                                              content::PageTransition transition) {
  return NameOf(isolate, transition,
                {"link", "autoSubframe", "manualSubframe", "autoToplevel", "formSubmit", "reload"});
}

v8::Local<v8::Value> Converter<content::ReloadType>::ToV8(v8::Isolate* isolate,
                                                          content::ReloadType type) {
  return NameOf(isolate, type, {"none", "normal", "bypassingCache"});
}

v8::Local<v8::Value> Converter<const content::NavigationEntry*>::ToV8(
    v8::Isolate* isolate, const content::NavigationEntry* live_entry) {
  if (!live_entry) return v8::Null(isolate);
  // Filling an object can run a script's setters, which may navigate.
  const content::NavigationEntry entry = *live_entry;
  // From here on only the copy may be used, as the live entry can change or vanish after any Set.
  // The virtual URL and the display title are worked out by the entry's methods, and isRestored is
  // false for every entry.
  return Dictionary::CreateEmpty(isolate)
      .Set("uniqueId", entry.unique_id)
      .Set("pageType", NameOf(isolate, entry.page_type, {"normal", "error"}))
      .Set("url", entry.url)
      .Set("referrer", entry.referrer)
      .Set("virtualURL", entry.GetVirtualURL())
      .Set("title", entry.title)
      .Set("displayTitle", entry.GetTitleForDisplay())
      .Set("viewSourceMode", entry.is_view_source)
      .Set("transitionType", entry.transition)
      .Set("hasPostData", entry.has_post_data)
      .Set("originalRequestURL", entry.original_request_url)
      .Set("isOverridingUserAgent", entry.is_overriding_user_agent)
      .Set("timestamp", entry.timestamp)
      .Set("httpStatusCode", entry.http_status_code)
      .Set("isRestored", false)
      .Set("extraHeaders", entry.extra_headers)
      .GetHandle();
}

// A null page is handed on to CreateFrom as it is, whereas the converters for controllers and
// navigations turn null into a script null themselves.
v8::Local<v8::Value> Converter<content::WebContents*>::ToV8(v8::Isolate* isolate,
                                                            content::WebContents* page) {
  return ConvertToV8(isolate, ostrel::api::WebContents::CreateFrom(isolate, page));
}

std::optional<content::WebContents*> Converter<content::WebContents*>::FromV8(
    v8::Isolate* isolate, v8::Local<v8::Value> value) {
  const auto wrapper = ConvertFromV8<ostrel::api::WebContents*>(isolate, value);
  // Two different failures end alike: the value is no wrapper, or it is a wrapper that has no page
  // at the moment. Callers that get a result therefore never receive a null page, but the pointer
  // is borrowed and does not keep the page alive.
  if (!wrapper || !(*wrapper)->web_contents()) return std::nullopt;
  return (*wrapper)->web_contents();
}

v8::Local<v8::Value> Converter<content::NavigationController*>::ToV8(
    v8::Isolate* isolate, content::NavigationController* controller) {
  // Create takes a reference, so null has to be dealt with before the pointer is followed.
  if (!controller) return v8::Null(isolate);
  return ostrel::api::NavigationController::Create(isolate, *controller).ToV8();
}

v8::Local<v8::Value> Converter<const content::NavigationHandle*>::ToV8(
    v8::Isolate* isolate, const content::NavigationHandle* navigation) {
  if (!navigation) return v8::Null(isolate);
  return ostrel::api::NavigationHandle::Create(isolate, *navigation).ToV8();
}

v8::Local<v8::Value> Converter<content::PermissionType>::ToV8(v8::Isolate* isolate,
                                                              content::PermissionType type) {
  // In the order of the enumeration.
  constexpr const char* kNames[] = {
      "midiSysex", "pushMessaging", "notifications", "geolocation",  "mediaKeySystem",      "midi",
      "media",     "pointerLock",   "fullscreen",    "openExternal", "protocolRegistration"};
  // An unchecked index again: 3 gives "geolocation", and 10 gives the last name,
  // "protocolRegistration". A type added to the enumeration needs an entry here too, at its own
  // position; "midiSysex" and "midi" stand apart at 0 and 5 for that reason.
  return ConvertToV8(isolate, kNames[static_cast<size_t>(type)]);
}

std::optional<content::PermissionStatus> Converter<content::PermissionStatus>::FromV8(
    v8::Isolate* isolate, v8::Local<v8::Value> value) {
  const std::optional<bool> granted = ConvertFromV8<bool>(isolate, value);
  // Tests whether there is an answer, not what it is: false is a valid answer and means denied,
  // while a value that does not convert gives nothing and leaves the decision to the caller.
  if (!granted) return std::nullopt;
  return *granted ? content::PermissionStatus::kGranted : content::PermissionStatus::kDenied;
}

}  // namespace vexbind
