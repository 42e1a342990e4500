#include "halvek/browser/password_manager/halvek_password_manager_client.h"

#include <algorithm>

#include "chromium_src/chrome/browser/profiles/profile.h"
#include "chromium_src/chrome/common/pref_names.h"
#include "halvek/browser/password_manager/password_store.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "platform/base/logging.h"
#include "platform/base/prefs/pref_service.h"

namespace halvek {
GURL StripToOrigin(const GURL& url) { return GURL(SignonRealmOf(url)); }

GURL StripToFormOrigin(const GURL& url) {
  if (!url.is_valid() || !url.has_host()) return url;
  return GURL(SignonRealmOf(url).substr(0, SignonRealmOf(url).size() - 1) + url.path());
}

void HalvekPasswordManagerClient::CreateForWebContentsWithAutofillClient(
    content::WebContents& page, OstrelAutofillClient* autofill_client) {
  if (FromWebContents(page)) return;
  page.SetUserData(std::make_unique<HalvekPasswordManagerClient>(page, autofill_client));
}

HalvekPasswordManagerClient::HalvekPasswordManagerClient(content::WebContents& page,
                                                         OstrelAutofillClient* autofill_client)
    : page_(page), store_(PasswordStore::ForContext(page.GetBrowserContext())) {
  content::FormWatcher::For(page_).AddObserver(this);
}

HalvekPasswordManagerClient::~HalvekPasswordManagerClient() {
  content::FormWatcher::For(page_).RemoveObserver(this);
}

// Only web pages: neither privileged pages, extensions nor the tools of developers.
bool HalvekPasswordManagerClient::IsFillingEnabled(const GURL& url) const {
  if (!url.SchemeIsHTTPOrHTTPS()) return false;
  return page_.GetSecurityState().style != content::SecurityStyle::kBroken;
}

bool HalvekPasswordManagerClient::IsSavingAndFillingEnabled(const GURL& url) const {
  Profile& profile = Profile::FromBrowserContext(page_.GetBrowserContext());
  return profile.user_prefs().Get<bool>(prefs::kCredentialsEnableService) &&
         !page_.GetBrowserContext().IsOffTheRecord() && IsFillingEnabled(url);
}

void HalvekPasswordManagerClient::PasswordFormsFound(
    const content::FormDocument& document, const std::vector<content::PasswordFormFields>& forms) {
  if (!IsFillingEnabled(document.url) || forms.empty()) return;
  store_.GetLoginsForRealm(
      SignonRealmOf(document.url),
      lifetime_.Guard([this, document, forms](std::vector<PasswordForm> logins) {
        FillFrom(document, forms, std::move(logins));
      }));
}

// A login fills only the documents of its own origin; the watcher checks that the document still
// shows it when the fill arrives.
void HalvekPasswordManagerClient::FillFrom(const content::FormDocument& document,
                                           const std::vector<content::PasswordFormFields>& forms,
                                           std::vector<PasswordForm> logins) {
  std::erase_if(logins, [&](const PasswordForm& login) {
    return login.blacklisted_by_user || login.signon_realm != SignonRealmOf(document.url);
  });
  if (logins.empty()) return;
  const auto best = std::ranges::max_element(logins, {}, [](const PasswordForm& login) {
    return std::pair(login.preferred, login.date_created);
  });
  for (const content::PasswordFormFields& form : forms) {
    content::FormWatcher::For(page_).FillLogin(document.id, document.url, form,
                                               best->username_value, best->password_value);
  }
}

void HalvekPasswordManagerClient::PasswordFormSubmitted(
    const content::FormDocument& document, const content::SubmittedPasswordForm& submitted) {
  // The engine's rule for prompts: web pages only, and only where saving is on.
  if (!IsSavingAndFillingEnabled(document.url) || submitted.password_value.empty()) return;
  PasswordForm form;
  form.signon_realm = SignonRealmOf(document.url);
  form.origin = StripToFormOrigin(document.url);
  form.action = StripToFormOrigin(submitted.fields.action);
  form.username_element = submitted.fields.username_element;
  form.username_value = submitted.username_value;
  form.password_element = submitted.fields.password_element;
  form.password_value = submitted.password_value;
  if (form.signon_realm.empty()) return;
  store_.GetLoginsForRealm(form.signon_realm,
                           lifetime_.Guard([this, form](std::vector<PasswordForm> stored) {
                             Decide(form, std::move(stored));
                           }));
}

void HalvekPasswordManagerClient::Decide(PasswordForm submitted, std::vector<PasswordForm> stored) {
  const bool blacklisted = std::ranges::any_of(
      stored, [](const PasswordForm& login) { return login.blacklisted_by_user; });
  const auto same_user = std::ranges::find_if(stored, [&](const PasswordForm& login) {
    return !login.blacklisted_by_user && login.username_value == submitted.username_value;
  });
  if (same_user != stored.end()) {
    // A login with what is stored is no news.
    if (same_user->password_value == submitted.password_value) return;
    PasswordForm updated = *same_user;
    updated.password_value = submitted.password_value;
    if (std::ranges::any_of(declined_, [&](const PasswordForm& declined) {
          return declined.IsSameLogin(updated) && declined.password_value == updated.password_value;
        }))
      return;
    pending_ = PendingForm{std::move(updated), true};
    return Emit("update-password", pending_->form);
  }
  pending_ = PendingForm{std::move(submitted), false};
  if (!blacklisted) Emit("save-password", pending_->form);
}

void HalvekPasswordManagerClient::Emit(std::string_view event, const PasswordForm& form) {
  ostrel::api::WebContents* const api = api_.lock().get();
  if (!api) return;
  v8::Isolate* const isolate = api->isolate();
  const v8::HandleScope handles(isolate);
  api->Emit(event, form.username_value, form.signon_realm);
}

void HalvekPasswordManagerClient::SavePassword() {
  if (!pending_ || pending_->is_update) return;
  PasswordForm form = pending_->form;
  form.preferred = true;
  form.date_created = NowInStoreTime();
  store_.AddLogin(std::move(form));
}

void HalvekPasswordManagerClient::UpdatePassword() {
  if (!pending_ || !pending_->is_update) return;
  store_.UpdateLogin(pending_->form);
}

// The site is never asked about again: the store keeps it as a login without name or password.
void HalvekPasswordManagerClient::NeverSavePassword() {
  if (!pending_) return;
  PasswordForm never;
  never.signon_realm = pending_->form.signon_realm;
  never.origin = pending_->form.origin;
  never.blacklisted_by_user = true;
  never.date_created = NowInStoreTime();
  store_.AddLogin(std::move(never));
}

// The same change is not offered again on this page.
void HalvekPasswordManagerClient::NoUpdatePassword() {
  if (!pending_ || !pending_->is_update) return;
  declined_.push_back(pending_->form);
}

}  // namespace halvek
