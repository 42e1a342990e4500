#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/base/gurl.h"

namespace content {

class WebContents;

// The document of a frame that told of its forms. Its id and URL come from the engine's record of
// the script context that spoke, never from what the document said.
struct FormDocument {
  std::string id;  // Unique among all documents of the session with the engine.
  GURL url;
  bool is_main_frame = false;
};

// A login form: the field of the name, if any, and the password's.
struct PasswordFormFields {
  GURL action;
  std::string username_element;
  std::string password_element;
};

struct SubmittedPasswordForm {
  PasswordFormFields fields;
  std::string username_value;
  std::string password_value;
};

// A field of a form, as scripts and the autocomplete attribute name it.
struct FormFieldData {
  int id = 0;  // Within its document.
  std::string name;
  std::string element_id;
  std::string type;
  std::string autocomplete;
  std::string label;
  std::string value;
};

// A text field that the user typed into, with the other fields of its form.
struct EditedField {
  FormFieldData field;
  std::vector<FormFieldData> form;
  // In the coordinates of the frame's viewport.
  struct {
    double x = 0, y = 0, width = 0, height = 0;
  } bounds;
  // Of the field's <datalist>: values and labels.
  std::vector<std::pair<std::string, std::string>> data_list;
};

// Hears of the forms of a page's documents, in every frame.
class FormObserver {
 public:
  virtual void PasswordFormsFound(const FormDocument& document,
                                  const std::vector<PasswordFormFields>& forms) {}
  // The user sent a form with a password.
  virtual void PasswordFormSubmitted(const FormDocument& document,
                                     const SubmittedPasswordForm& form) {}
  // Only for what the user typed, not for what scripts wrote.
  virtual void FieldEdited(const FormDocument& document, const EditedField& field) {}
  // The field that was edited lost the focus.
  virtual void FieldLeft(const FormDocument& document) {}
  // The text fields of a form that the user sent, with their values.
  virtual void FormSubmitted(const FormDocument& document,
                             const std::vector<FormFieldData>& fields) {}
  // It has navigated or gone; nothing more can be filled into it.
  virtual void DocumentGone(const std::string& document_id) {}

 protected:
  virtual ~FormObserver() = default;
};

// Watches the forms of one page from a world of its own in each frame, which the page's scripts
// do not see.
class FormWatcher {
 public:
  static FormWatcher& For(WebContents& page);

  virtual void AddObserver(FormObserver* observer) = 0;
  virtual void RemoveObserver(FormObserver* observer) = 0;
  virtual bool HasDocument(const std::string& document_id) const = 0;

  // Puts the name in its field at once, and the password once the user has clicked or pressed a
  // key in the document, so that the page's scripts read it only then. Nothing when the document
  // has gone, or now shows another origin than `origin`.
  virtual void FillLogin(const std::string& document_id, const GURL& origin,
                         const PasswordFormFields& fields, const std::string& username,
                         const std::string& password) = 0;
  // Fills fields of the document by id, with the events that typing would give.
  virtual void FillFields(const std::string& document_id,
                          const std::vector<std::pair<int, std::string>>& values) = 0;

 protected:
  virtual ~FormWatcher() = default;
};

}  // namespace content
