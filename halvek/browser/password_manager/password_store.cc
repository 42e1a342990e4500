#include "halvek/browser/password_manager/password_store.h"

#include "chromium_src/chrome/browser/profiles/profile.h"
#include "platform/base/logging.h"
#include "platform/base/path_service.h"
#include "platform/base/task_runner.h"
#include "platform/os/safe_storage.h"

namespace halvek {

// Lives on the file thread, and opens the file at its first use there.
class PasswordStore::Backend {
 public:
  explicit Backend(std::function<std::unique_ptr<LoginDatabase>()> open) : open_(std::move(open)) {}

  LoginDatabase* database() {
    if (open_) database_ = std::exchange(open_, nullptr)();
    return database_.get();
  }

 private:
  std::function<std::unique_ptr<LoginDatabase>()> open_;
  std::unique_ptr<LoginDatabase> database_;
};

namespace {

std::unique_ptr<LoginDatabase> OpenLoginData(const std::filesystem::path& profile_folder) {
  const std::filesystem::path key_folder =
      base::PathService::Get(base::PathKey::kUserData).value_or(profile_folder);
  std::shared_ptr<const os::SafeStorage> storage = os::SafeStorage::ForUserData(key_folder);
  if (!storage) {
    LOG(ERROR) << "No key for the saved logins; none are kept";
    return nullptr;
  }
  const std::filesystem::path path = profile_folder / "Login Data";
  auto database = LoginDatabase::Open(
      path, [storage](std::string_view text) { return storage->Encrypt(text); },
      [storage](std::string_view sealed) { return storage->Decrypt(sealed); });
  if (!database) LOG(ERROR) << "Could not open " << path;
  return database;
}

}  // namespace

PasswordStore& PasswordStore::ForContext(content::BrowserContext& context) {
  Profile& profile = Profile::FromBrowserContext(context);
  if (context.IsOffTheRecord()) return ForContext(profile.GetOriginalProfile());
  if (auto* store = profile.GetUserData<PasswordStore>()) return *store;
  return profile.SetUserData(std::make_unique<PasswordStore>(
      [folder = profile.GetPath()] { return OpenLoginData(folder); }));
}

PasswordStore::PasswordStore(std::function<std::unique_ptr<LoginDatabase>()> open_database)
    : backend_(std::make_shared<Backend>(std::move(open_database))) {}

// What was posted still runs, and the backend goes with its last task.
PasswordStore::~PasswordStore() = default;

void PasswordStore::AddLogin(PasswordForm form) {
  Change([form = std::move(form)](LoginDatabase& database) { return database.AddLogin(form); });
}

void PasswordStore::UpdateLogin(PasswordForm form) {
  Change([form = std::move(form)](LoginDatabase& database) { return database.UpdateLogin(form); });
}

void PasswordStore::RemoveLogin(PasswordForm form) {
  Change([form = std::move(form)](LoginDatabase& database) { return database.RemoveLogin(form); });
}

void PasswordStore::RemoveLoginsCreatedBetween(int64_t begin, int64_t end) {
  Change(
      [=](LoginDatabase& database) { return database.RemoveLoginsCreatedBetween(begin, end) > 0; });
}

void PasswordStore::GetLogins(LoginDatabase::Kind kind, LoginsCallback done) {
  Query([kind](LoginDatabase& database) { return database.GetLogins(kind); }, std::move(done));
}

void PasswordStore::GetLoginsForRealm(std::string signon_realm, LoginsCallback done) {
  Query([signon_realm = std::move(signon_realm)](
            LoginDatabase& database) { return database.GetLoginsForRealm(signon_realm); },
        std::move(done));
}

void PasswordStore::Change(std::function<bool(LoginDatabase&)> change) {
  base::PostTaskAndReply(
      base::FileThread(),
      [backend = backend_, change = std::move(change)] {
        LoginDatabase* const database = backend->database();
        return database && change(*database);
      },
      lifetime_.Guard([this](bool changed) {
        if (changed) changed_.Notify();
      }));
}

void PasswordStore::Query(
    std::function<std::optional<std::vector<PasswordForm>>(LoginDatabase&)> query,
    LoginsCallback done) {
  base::PostTaskAndReply(
      base::FileThread(),
      [backend = backend_, query = std::move(query)] {
        LoginDatabase* const database = backend->database();
        return database ? query(*database).value_or(std::vector<PasswordForm>())
                        : std::vector<PasswordForm>();
      },
      lifetime_.Guard(
          [done = std::move(done)](std::vector<PasswordForm> forms) { done(std::move(forms)); }));
}

}  // namespace halvek
