#include "halvek/browser/autofill/personal_data_manager.h"

#include <algorithm>
#include <chrono>

#include "chromium_src/chrome/browser/profiles/profile.h"
#include "platform/base/logging.h"
#include "platform/base/path_service.h"
#include "platform/base/task_runner.h"
#include "platform/os/safe_storage.h"

namespace halvek {

class PersonalDataManager::Backend {
 public:
  explicit Backend(std::function<std::unique_ptr<WebDatabase>()> open) : open_(std::move(open)) {}

  WebDatabase* database() {
    if (open_) database_ = std::exchange(open_, nullptr)();
    return database_.get();
  }

 private:
  std::function<std::unique_ptr<WebDatabase>()> open_;
  std::unique_ptr<WebDatabase> database_;
};

namespace {

struct Snapshot {
  bool changed = false;
  std::vector<AutofillProfile> profiles;
  std::vector<CreditCard> cards;
};

std::unique_ptr<WebDatabase> OpenWebData(const std::filesystem::path& profile_folder) {
  const std::filesystem::path key_folder =
      base::PathService::Get(base::PathKey::kUserData).value_or(profile_folder);
  std::shared_ptr<const os::SafeStorage> storage = os::SafeStorage::ForUserData(key_folder);
  if (!storage) {
    LOG(ERROR) << "No key for the saved cards; no form data is kept";
    return nullptr;
  }
  const std::filesystem::path path = profile_folder / "Web Data";
  auto database = WebDatabase::Open(
      path, [storage](std::string_view text) { return storage->Encrypt(text); },
      [storage](std::string_view sealed) { return storage->Decrypt(sealed); });
  if (!database) LOG(ERROR) << "Could not open " << path;
  return database;
}

}  // namespace

int64_t NowInSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

PersonalDataManager& PersonalDataManager::ForContext(content::BrowserContext& context) {
  Profile& profile = Profile::FromBrowserContext(context);
  if (context.IsOffTheRecord()) return ForContext(profile.GetOriginalProfile());
  if (auto* manager = profile.GetUserData<PersonalDataManager>()) return *manager;
  return profile.SetUserData(std::make_unique<PersonalDataManager>(
      [folder = profile.GetPath()] { return OpenWebData(folder); }));
}

PersonalDataManager::PersonalDataManager(std::function<std::unique_ptr<WebDatabase>()> open)
    : backend_(std::make_shared<Backend>(std::move(open))) {
  Refresh();
}

PersonalDataManager::~PersonalDataManager() = default;

const AutofillProfile* PersonalDataManager::GetProfileByGuid(std::string_view guid) const {
  const auto found = std::ranges::find(profiles_, guid, &AutofillProfile::guid);
  return found == profiles_.end() ? nullptr : &*found;
}

const CreditCard* PersonalDataManager::GetCreditCardByGuid(std::string_view guid) const {
  const auto found = std::ranges::find(cards_, guid, &CreditCard::guid);
  return found == cards_.end() ? nullptr : &*found;
}

void PersonalDataManager::AddProfile(AutofillProfile profile) {
  if (profile.IsEmpty()) return;
  profile.date_modified = NowInSeconds();
  Change([profile = std::move(profile)](WebDatabase& database) {
    const std::vector<AutofillProfile> stored = database.GetProfiles();
    if (std::ranges::any_of(stored, [&](const auto& other) { return other.HasSameData(profile); }))
      return false;
    return database.AddProfile(profile);
  });
}

void PersonalDataManager::UpdateProfile(AutofillProfile profile) {
  profile.date_modified = NowInSeconds();
  Change([profile = std::move(profile)](WebDatabase& database) {
    return database.UpdateProfile(profile);
  });
}

void PersonalDataManager::AddCreditCard(CreditCard card) {
  if (card.IsEmpty()) return;
  card.date_modified = NowInSeconds();
  Change([card = std::move(card)](WebDatabase& database) {
    const std::vector<CreditCard> stored = database.GetCreditCards();
    if (std::ranges::any_of(stored, [&](const auto& other) { return other.HasSameData(card); }))
      return false;
    return database.AddCreditCard(card);
  });
}

void PersonalDataManager::UpdateCreditCard(CreditCard card) {
  card.date_modified = NowInSeconds();
  Change(
      [card = std::move(card)](WebDatabase& database) { return database.UpdateCreditCard(card); });
}

void PersonalDataManager::RemoveByGuid(std::string guid) {
  Change([guid = std::move(guid)](WebDatabase& database) { return database.RemoveByGuid(guid); });
}

void PersonalDataManager::RemoveAutofillDataModifiedBetween(int64_t begin, int64_t end) {
  Change([=](WebDatabase& database) {
    return database.RemoveAutofillDataModifiedBetween(begin, end);
  });
}

void PersonalDataManager::RemoveFormValuesAddedBetween(int64_t begin, int64_t end) {
  base::FileThread().PostTask([backend = backend_, begin, end] {
    if (WebDatabase* database = backend->database())
      database->RemoveFormElementsAddedBetween(begin, end);
  });
}

void PersonalDataManager::AddFormValues(std::vector<std::pair<std::string, std::string>> values) {
  base::FileThread().PostTask([backend = backend_, values = std::move(values)] {
    WebDatabase* const database = backend->database();
    if (!database) return;
    for (const auto& [name, value] : values) database->AddFormValue(name, value, NowInSeconds());
  });
}

void PersonalDataManager::GetFormValues(std::string name, std::string prefix,
                                        std::function<void(std::vector<std::string>)> done) {
  constexpr size_t kMaxValues = 6;
  base::PostTaskAndReply(
      base::FileThread(),
      [backend = backend_, name = std::move(name), prefix = std::move(prefix)] {
        WebDatabase* const database = backend->database();
        return database ? database->GetFormValues(name, prefix, kMaxValues)
                        : std::vector<std::string>();
      },
      lifetime_.Guard(std::move(done)));
}

void PersonalDataManager::Refresh() {
  Change([](WebDatabase&) { return true; });
}

void PersonalDataManager::Change(std::function<bool(WebDatabase&)> change) {
  base::PostTaskAndReply(
      base::FileThread(),
      [backend = backend_, change = std::move(change)] {
        Snapshot snapshot;
        WebDatabase* const database = backend->database();
        if (!database) return snapshot;
        snapshot.changed = change(*database);
        snapshot.profiles = database->GetProfiles();
        snapshot.cards = database->GetCreditCards();
        return snapshot;
      },
      lifetime_.Guard([this](Snapshot snapshot) {
        if (!snapshot.changed) return;
        profiles_ = std::move(snapshot.profiles);
        cards_ = std::move(snapshot.cards);
        changed_.Notify();
      }));
}

}  // namespace halvek
