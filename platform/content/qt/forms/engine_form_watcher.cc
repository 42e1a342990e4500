#include "platform/content/qt/forms/engine_form_watcher.h"

#include "platform/content/qt/conversions.h"
#include "platform/content/qt/devtools/devtools_target.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/frame_tree.h"

namespace content {
namespace {

constexpr size_t kMaxItems = 200;

std::string Text(const base::Value& object, std::string_view key) { return TextAt(object, key); }

PasswordFormFields ToPasswordFormFields(const base::Value& form) {
  return {.action = GURL(Text(form, "action")),
          .username_element = Text(form, "username_element"),
          .password_element = Text(form, "password_element")};
}

FormFieldData ToField(const base::Value& field) {
  return {.id = base::Find<int>(field, "id").value_or(0),
          .name = Text(field, "name"),
          .element_id = Text(field, "element_id"),
          .type = Text(field, "type"),
          .autocomplete = Text(field, "autocomplete"),
          .label = Text(field, "label"),
          .value = Text(field, "value")};
}

template <typename T, typename Convert>
std::vector<T> ListAt(const base::Value& message, std::string_view key, Convert convert) {
  std::vector<T> items;
  const base::Value& list = base::At(message, key);
  if (!list.is_array()) return items;
  for (const base::Value& item : list) {
    if (items.size() == kMaxItems) break;
    if (item.is_object() || item.is_array()) items.push_back(convert(item));
  }
  return items;
}

}  // namespace

FormWatcher& FormWatcher::For(WebContents& page) {
  return EngineFormWatcher::For(static_cast<EnginePage&>(page));
}

EngineFormWatcher& EngineFormWatcher::For(EnginePage& page) {
  if (auto* watcher = page.GetUserData<EngineFormWatcher>()) return *watcher;
  return page.SetUserData(std::make_unique<EngineFormWatcher>());
}

void EngineFormWatcher::DocumentCreated(DevToolsTarget& target, const std::string& id,
                                        const std::string& frame_id) {
  documents_[id] = {target.GetWeakPtr(), frame_id};
}

void EngineFormWatcher::DocumentDestroyed(const std::string& id) {
  if (!documents_.erase(id)) return;
  observers_.Notify(&FormObserver::DocumentGone, id);
}

void EngineFormWatcher::Reported(const std::string& id, const base::Value& message) {
  const auto found = documents_.find(id);
  if (found == documents_.end() || observers_.empty()) return;
  const EngineFrame* const frame = Engine::Get().FindFrame(found->second.frame_id);
  if (!frame) return;
  const FormDocument document{.id = id, .url = frame->url, .is_main_frame = frame->is_main_frame()};

  const std::string kind = Text(message, "kind");
  if (kind == "forms") {
    observers_.Notify(&FormObserver::PasswordFormsFound, document,
                      ListAt<PasswordFormFields>(message, "forms", ToPasswordFormFields));
  } else if (kind == "submit") {
    const SubmittedPasswordForm form{.fields = ToPasswordFormFields(base::At(message, "form")),
                                     .username_value = Text(message, "username_value"),
                                     .password_value = Text(message, "password_value")};
    observers_.Notify(&FormObserver::PasswordFormSubmitted, document, form);
  } else if (kind == "edited") {
    EditedField edited{.field = ToField(base::At(message, "field")),
                       .form = ListAt<FormFieldData>(message, "form", ToField)};
    const base::Value& bounds = base::At(message, "bounds");
    edited.bounds.x = base::Find<double>(bounds, "x").value_or(0);
    edited.bounds.y = base::Find<double>(bounds, "y").value_or(0);
    edited.bounds.width = base::Find<double>(bounds, "width").value_or(0);
    edited.bounds.height = base::Find<double>(bounds, "height").value_or(0);
    edited.data_list = ListAt<std::pair<std::string, std::string>>(
        message, "data_list", [](const base::Value& option) {
          return std::pair(option.size() > 0 ? base::As<std::string>(option[0]).value_or("") : "",
                           option.size() > 1 ? base::As<std::string>(option[1]).value_or("") : "");
        });
    observers_.Notify(&FormObserver::FieldEdited, document, edited);
  } else if (kind == "left") {
    observers_.Notify(&FormObserver::FieldLeft, document);
  } else if (kind == "submitted") {
    observers_.Notify(&FormObserver::FormSubmitted, document,
                      ListAt<FormFieldData>(message, "fields", ToField));
  }
}

void EngineFormWatcher::FillLogin(const std::string& document_id, const GURL& origin,
                                  const PasswordFormFields& fields, const std::string& username,
                                  const std::string& password) {
  std::string origin_text = origin.scheme() + "://" + origin.host();
  if (origin.has_port()) origin_text += ":" + origin.port();
  const base::Value form = {{"username_element", fields.username_element},
                            {"password_element", fields.password_element}};
  Evaluate(document_id, "fillLogin", {origin_text, form, username, password});
}

void EngineFormWatcher::FillFields(const std::string& document_id,
                                   const std::vector<std::pair<int, std::string>>& values) {
  base::Value list = base::Value::array();
  for (const auto& [id, value] : values) list.push_back({id, value});
  Evaluate(document_id, "fillFields", base::Value::array({list}));
}

void EngineFormWatcher::Evaluate(const std::string& document_id, std::string_view function,
                                 base::Value arguments) {
  const auto found = documents_.find(document_id);
  if (found == documents_.end()) return;
  DevToolsTarget* const target = found->second.target.lock().get();
  if (!target) return;
  std::string expression = std::string(function) + "(";
  for (size_t i = 0; i < arguments.size(); ++i)
    expression += (i ? ", " : "") + base::ToJson(arguments[i]);
  expression += ")";
  target->session().Send("Runtime.evaluate",
                         {{"expression", expression}, {"uniqueContextId", document_id}});
}

}  // namespace content
