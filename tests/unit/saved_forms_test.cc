#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "halvek/browser/autofill/autofill_data.h"
#include "halvek/browser/autofill/field_types.h"
#include "halvek/browser/autofill/web_database.h"
#include "halvek/browser/password_manager/login_database.h"
#include "platform/base/files.h"
#include "platform/base/sql/database.h"
#include "platform/os/safe_storage.h"

namespace halvek {
namespace {

class SavedFormsTest : public testing::Test {
 protected:
  // The tests of the key file must not find a keyring.
  SavedFormsTest() {
    for (const char* name : kBusVariables) {
      if (const char* value = getenv(name)) saved_.emplace_back(name, value);
      unsetenv(name);
    }
  }
  ~SavedFormsTest() override {
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    base::RemoveTree(folder_);
  }

  std::string FileBytes(std::string_view name) const {
    return base::ReadFile(folder_ / name, 1 << 24).contents.value_or("");
  }

  std::unique_ptr<LoginDatabase> OpenLogins(const os::SafeStorage& storage) const {
    return LoginDatabase::Open(
        folder_ / "Login Data", [&](std::string_view text) { return storage.Encrypt(text); },
        [&](std::string_view sealed) { return storage.Decrypt(sealed); });
  }

  static constexpr const char* kBusVariables[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
  std::vector<std::pair<std::string, std::string>> saved_;
  const std::filesystem::path folder_ = *base::CreateTemporaryDirectory("halvek-test-");
};

PasswordForm Login(std::string username, std::string password) {
  PasswordForm form;
  form.signon_realm = "http://127.0.0.1:8080/";
  form.origin = GURL("http://127.0.0.1:8080/login");
  form.username_element = "user";
  form.username_value = std::move(username);
  form.password_element = "pass";
  form.password_value = std::move(password);
  form.date_created = NowInStoreTime();
  return form;
}

TEST_F(SavedFormsTest, SealsWithAPrivateKeyFileThatOnlyItsOwnKeyOpens) {
  const auto storage = os::SafeStorage::ForUserData(folder_);
  ASSERT_TRUE(storage);
  EXPECT_EQ(storage->key_source(), os::SafeStorage::KeySource::kKeyFile);
  struct stat info {};
  ASSERT_EQ(stat((folder_ / os::SafeStorage::kKeyFileName).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);

  const std::string sealed = storage->Encrypt("hunter2");
  EXPECT_EQ(sealed.find("hunter2"), std::string::npos);
  EXPECT_NE(storage->Encrypt("hunter2"), sealed);  // A fresh nonce each time.
  EXPECT_EQ(storage->Decrypt(sealed), "hunter2");
  EXPECT_EQ(storage->Decrypt(storage->Encrypt("")), "");

  // Changed bytes, bytes cut short, and another key's seal are all refused.
  std::string changed = sealed;
  changed[changed.size() / 2] ^= 1;
  const os::SafeStorage other(std::string(32, 'k'), os::SafeStorage::KeySource::kKeyFile);
  for (const std::string& bad : {changed, sealed.substr(0, 20), std::string("hunter2"),
                                 std::string(), other.Encrypt("hunter2")}) {
    EXPECT_EQ(storage->Decrypt(bad), std::nullopt) << bad.size();
  }
}

TEST_F(SavedFormsTest, RefusesADamagedKeyFileRatherThanSealingWithANewKey) {
  base::WriteFileAtomically(folder_ / os::SafeStorage::kKeyFileName, "not a key");
  EXPECT_EQ(os::SafeStorage::ForUserData(folder_), nullptr);
  EXPECT_EQ(FileBytes(os::SafeStorage::kKeyFileName), "not a key");
}

TEST_F(SavedFormsTest, KeepsPasswordsSealedAndReadsThemBack) {
  const auto storage = os::SafeStorage::ForUserData(folder_);
  {
    auto logins = OpenLogins(*storage);
    ASSERT_TRUE(logins);
    EXPECT_TRUE(logins->AddLogin(Login("alice", "correct horse")));
    EXPECT_TRUE(logins->AddLogin(Login("bob", "battery staple")));
    PasswordForm never = Login("", "");
    never.signon_realm = "http://never.test/";
    never.origin = GURL("http://never.test/");
    never.blacklisted_by_user = true;
    EXPECT_TRUE(logins->AddLogin(never));
  }
  const std::string bytes = FileBytes("Login Data");
  for (const char* secret : {"correct horse", "Y29ycmVjdCBob3JzZQ", "battery staple"})
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  EXPECT_NE(bytes.find("alice"), std::string::npos);

  auto logins = OpenLogins(*storage);
  const auto saved = logins->GetLogins(LoginDatabase::Kind::kAutofillable);
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->size(), 2u);
  EXPECT_EQ((*saved)[0].username_value, "alice");
  EXPECT_EQ((*saved)[0].password_value, "correct horse");
  EXPECT_EQ((*saved)[0].origin.spec(), "http://127.0.0.1:8080/login");
  const auto never = logins->GetLogins(LoginDatabase::Kind::kBlacklisted);
  ASSERT_EQ(never->size(), 1u);
  EXPECT_EQ((*never)[0].signon_realm, "http://never.test/");

  // One login per key: adding again replaces, updating changes only what is there.
  EXPECT_TRUE(logins->AddLogin(Login("alice", "new")));
  EXPECT_TRUE(logins->UpdateLogin(Login("bob", "newer")));
  EXPECT_FALSE(logins->UpdateLogin(Login("carol", "x")));
  EXPECT_TRUE(logins->RemoveLogin(Login("bob", "")));
  EXPECT_FALSE(logins->RemoveLogin(Login("bob", "")));
  const auto after = logins->GetLoginsForRealm("http://127.0.0.1:8080/");
  ASSERT_EQ(after->size(), 1u);
  EXPECT_EQ((*after)[0].password_value, "new");

  EXPECT_EQ(logins->RemoveLoginsCreatedBetween(0, INT64_MAX), 2);
  EXPECT_TRUE(logins->GetLogins(LoginDatabase::Kind::kAutofillable)->empty());
}

// A login sealed with another key is left out, not given with a wrong or empty password.
TEST_F(SavedFormsTest, LeavesOutLoginsThatDoNotUnseal) {
  const os::SafeStorage first(std::string(32, 'a'), os::SafeStorage::KeySource::kKeyFile);
  const os::SafeStorage second(std::string(32, 'b'), os::SafeStorage::KeySource::kKeyFile);
  OpenLogins(first)->AddLogin(Login("alice", "one"));
  OpenLogins(second)->AddLogin(Login("bob", "two"));
  const auto read = OpenLogins(second)->GetLogins(LoginDatabase::Kind::kAutofillable);
  ASSERT_EQ(read->size(), 1u);
  EXPECT_EQ((*read)[0].username_value, "bob");
}

// Another program's file: its columns are found by name, and it is neither changed nor taken for
// a login database when it is none.
TEST_F(SavedFormsTest, ReadsForeignLoginFilesByTheirColumns) {
  const std::filesystem::path path = folder_ / "Foreign";
  {
    auto database = sql::Database::Open(path);
    ASSERT_TRUE(database->Execute(
        "CREATE TABLE logins (signon_realm VARCHAR, extra INTEGER, password_value BLOB, "
        "origin_url VARCHAR, blacklisted_by_user INTEGER, username_value VARCHAR);"
        "INSERT INTO logins VALUES ('https://a.test/', 7, 'x:pw', 'https://a.test/in', 0, 'ann');"
        "INSERT INTO logins VALUES ('https://b.test/', 7, 'bad', 'https://b.test/', 0, 'ben');"));
  }
  const std::string before = base::ReadFile(path, 1 << 20).contents.value();
  auto logins = LoginDatabase::OpenForReading(path, [](std::string_view sealed) {
    return sealed.starts_with("x:") ? std::optional(std::string(sealed.substr(2))) : std::nullopt;
  });
  ASSERT_TRUE(logins);
  const auto read = logins->GetLogins(LoginDatabase::Kind::kAutofillable);
  ASSERT_EQ(read->size(), 1u);
  EXPECT_EQ((*read)[0].username_value, "ann");
  EXPECT_EQ((*read)[0].password_value, "pw");
  EXPECT_FALSE(logins->AddLogin(Login("x", "y")));
  logins.reset();
  EXPECT_EQ(base::ReadFile(path, 1 << 20).contents.value(), before);

  base::WriteFileAtomically(folder_ / "text", std::string(4096, 'x'));
  auto no_table = sql::Database::Open(folder_ / "empty.db");
  no_table.reset();
  for (const char* name : {"text", "empty.db", "missing"}) {
    EXPECT_EQ(LoginDatabase::OpenForReading(folder_ / name, nullptr), nullptr) << name;
  }
  EXPECT_EQ(LoginDatabase::Open(folder_ / "text", nullptr, nullptr), nullptr);
}

TEST_F(SavedFormsTest, KeepsAddressesAndSealsCardNumbers) {
  const os::SafeStorage storage(std::string(32, 'k'), os::SafeStorage::KeySource::kKeyFile);
  auto web = WebDatabase::Open(
      folder_ / "Web Data", [&](std::string_view text) { return storage.Encrypt(text); },
      [&](std::string_view sealed) { return storage.Decrypt(sealed); });
  ASSERT_TRUE(web);
  AutofillProfile ann;
  ann.guid = GenerateGuid();
  ann.full_name = "Ann Lee";
  ann.street_address = "1 Main St";
  ann.city = "Springfield";
  ann.postal_code = "12345";
  ann.email = "ann@example.org";
  EXPECT_TRUE(web->AddProfile(ann));
  CreditCard card;
  card.guid = GenerateGuid();
  card.name = "Ann Lee";
  card.number = "4111111111111111";
  card.expiration_month = "04";
  card.expiration_year = "2031";
  EXPECT_TRUE(web->AddCreditCard(card));
  EXPECT_EQ(FileBytes("Web Data").find("4111111111111111"), std::string::npos);

  const auto profiles = web->GetProfiles();
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_TRUE(profiles[0].HasSameData(ann));
  EXPECT_EQ(profiles[0].guid, ann.guid);
  ASSERT_EQ(web->GetCreditCards().size(), 1u);
  EXPECT_EQ(web->GetCreditCards()[0].number, "4111111111111111");

  AutofillProfile unknown = ann;
  unknown.guid = GenerateGuid();
  EXPECT_FALSE(web->UpdateProfile(unknown));
  ann.city = "Shelbyville";
  EXPECT_TRUE(web->UpdateProfile(ann));
  EXPECT_EQ(web->GetProfiles().at(0).city, "Shelbyville");
  EXPECT_TRUE(web->RemoveByGuid(ann.guid));
  EXPECT_FALSE(web->RemoveByGuid(ann.guid));
  EXPECT_TRUE(web->GetProfiles().empty());
  EXPECT_TRUE(web->RemoveAutofillDataModifiedBetween(0, INT64_MAX));
  EXPECT_TRUE(web->GetCreditCards().empty());

  // Values typed into fields, by name and prefix, the most used first.
  web->AddFormValue("city", "Boston", 10);
  web->AddFormValue("city", "Berlin", 11);
  web->AddFormValue("city", "berlin", 12);
  web->AddFormValue("city", "Berlin", 13);
  web->AddFormValue("town", "Bern", 14);
  EXPECT_EQ(web->GetFormValues("city", "B", 6),
            (std::vector<std::string>{"Berlin", "berlin", "Boston"}));
  EXPECT_EQ(web->GetFormValues("city", "bo", 6), (std::vector<std::string>{"Boston"}));
  EXPECT_TRUE(web->RemoveFormElementsAddedBetween(0, 12));
  EXPECT_EQ(web->GetFormValues("city", "", 6), (std::vector<std::string>{"berlin"}));
}

TEST(GuidTest, TellsValidGuidsAndMakesThem) {
  for (const char* guid :
       {"00000000-0000-0000-0000-000000000000", "ABCDEF01-2345-6789-abcd-ef0123456789"})
    EXPECT_TRUE(IsValidGuid(guid)) << guid;
  for (const char* guid :
       {"", "00000000-0000-0000-0000-00000000000", "00000000000000000000000000000000000g",
        "0000000-00000-0000-0000-000000000000", "g0000000-0000-0000-0000-000000000000"})
    EXPECT_FALSE(IsValidGuid(guid)) << guid;
  const std::string made = GenerateGuid();
  EXPECT_TRUE(IsValidGuid(made));
  EXPECT_EQ(made[14], '4');
  EXPECT_NE(GenerateGuid(), made);
}

}  // namespace
}  // namespace halvek

namespace halvek {
namespace {

TEST(FieldTypeTest, TellsWhatAFieldAsksFor) {
  const struct {
    content::FormFieldData field;
    FieldType type;
  } cases[] = {
      {{.name = "fullname"}, FieldType::NAME_FULL},
      {{.name = "x", .autocomplete = "shipping name"}, FieldType::NAME_FULL},
      {{.name = "email", .autocomplete = "section-a billing cc-number"},
       FieldType::CREDIT_CARD_NUMBER},
      {{.name = "ccnum"}, FieldType::CREDIT_CARD_NUMBER},
      {{.name = "name_on_card"}, FieldType::CREDIT_CARD_NAME_FULL},
      {{.element_id = "exp-month"}, FieldType::CREDIT_CARD_EXP_MONTH},
      {{.name = "user_email"}, FieldType::EMAIL_ADDRESS},
      {{.name = "q", .type = "email"}, FieldType::EMAIL_ADDRESS},
      {{.name = "zip"}, FieldType::ADDRESS_HOME_ZIP},
      {{.name = "f1", .label = "Postal code"}, FieldType::ADDRESS_HOME_ZIP},
      {{.name = "town"}, FieldType::ADDRESS_HOME_CITY},
      {{.name = "addr1"}, FieldType::ADDRESS_HOME_STREET_ADDRESS},
      {{.name = "company"}, FieldType::COMPANY_NAME},
      {{.name = "phone_number"}, FieldType::PHONE_HOME_WHOLE_NUMBER},
      // Words inside others do not count, nor do passwords and hidden fields.
      {{.name = "hotel"}, FieldType::UNKNOWN_TYPE},
      {{.name = "name", .type = "password"}, FieldType::UNKNOWN_TYPE},
      {{.name = "name", .type = "hidden"}, FieldType::UNKNOWN_TYPE},
      {{.name = "search"}, FieldType::UNKNOWN_TYPE},
  };
  for (const auto& [field, type] : cases)
    EXPECT_EQ(GuessFieldType(field), type) << field.name << field.element_id << field.label;
}

}  // namespace
}  // namespace halvek
