#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halvek/browser/password_manager/login_database.h"
#include "platform/base/callback_list.h"
#include "platform/base/lifetime.h"

namespace content {
class BrowserContext;
}

namespace halvek {

// The saved logins of a context, in its "Login Data". The file is read and written on the file
// thread; answers and notifications come on the UI thread, and never before the call returns.
class PasswordStore {
 public:
  static constexpr std::string_view kUserDataKey = "PasswordStore";

  using LoginsCallback = std::function<void(std::vector<PasswordForm>)>;

  // An in-memory context uses the store of the context that it is made from.
  static PasswordStore& ForContext(content::BrowserContext& context);

  // Keeps everything in memory, as for tests; `database` is made on the file thread.
  explicit PasswordStore(std::function<std::unique_ptr<LoginDatabase>()> open_database);
  ~PasswordStore();

  void AddLogin(PasswordForm form);
  void UpdateLogin(PasswordForm form);
  void RemoveLogin(PasswordForm form);
  void RemoveLoginsCreatedBetween(int64_t begin, int64_t end);

  // An empty list when the file cannot be read.
  void GetLogins(LoginDatabase::Kind kind, LoginsCallback done);
  void GetLoginsForRealm(std::string signon_realm, LoginsCallback done);

  // After each change that the file took.
  [[nodiscard]] base::Subscription OnLoginsChanged(std::function<void()> changed) {
    return changed_.Add(std::move(changed));
  }

 private:
  class Backend;

  void Change(std::function<bool(LoginDatabase&)> change);
  void Query(std::function<std::optional<std::vector<PasswordForm>>(LoginDatabase&)> query,
             LoginsCallback done);

  const std::shared_ptr<Backend> backend_;
  base::CallbackList<> changed_;
  base::Lifetime lifetime_;
};

}  // namespace halvek
