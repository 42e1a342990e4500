#include "ostrel/browser/api/ostrel_api_spell_checker.h"

#include "platform/content/custom_dictionary.h"

namespace ostrel::api {

void SpellChecker::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("addWord", &SpellChecker::ChangeWord<Change::kAdd>)
      .SetMethod("removeWord", &SpellChecker::ChangeWord<Change::kRemove>);
}

vexbind::Handle<SpellChecker> SpellChecker::Create(v8::Isolate* isolate,
                                                   halvek::HalvekBrowserContext& browser_context) {
  return Init(isolate, std::make_unique<SpellChecker>(browser_context));
}

// Whether the dictionary took the change is not told.
template <SpellChecker::Change change>
void SpellChecker::ChangeWord(vexbind::Arguments& args) {
  if (args.Length() != 1) throw vexbind::Error("Wrong number of arguments");
  const v8::Local<v8::Value> value = args.PeekNext();
  const std::optional<std::string> word =
      value->IsString() ? args.GetNext<std::string>() : std::nullopt;
  if (!word) throw vexbind::Error("word is a required field");
  content::CustomDictionary* const dictionary =
      content::CustomDictionary::ForContext(browser_context_);
  if (!dictionary) return;
  if constexpr (change == Change::kAdd)
    dictionary->AddWord(*word);
  else
    dictionary->RemoveWord(*word);
}

}  // namespace ostrel::api
