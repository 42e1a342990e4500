#pragma once

#include "halvek/browser/halvek_browser_context.h"
#include "ostrel/browser/api/trackable_object.h"

namespace ostrel::api {

// Adds words to and removes them from the custom dictionary of one session's spell checker.
class SpellChecker : public TrackableObject<SpellChecker> {
 public:
  static constexpr char kClassName[] = "SpellChecker";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  static vexbind::Handle<SpellChecker> Create(v8::Isolate* isolate,
                                              halvek::HalvekBrowserContext& browser_context);

  explicit SpellChecker(halvek::HalvekBrowserContext& browser_context)
      : browser_context_(browser_context) {}

 private:
  enum class Change { kAdd, kRemove };

  template <Change change>
  void ChangeWord(vexbind::Arguments& args);

  halvek::HalvekBrowserContext& browser_context_;
};

}  // namespace ostrel::api
