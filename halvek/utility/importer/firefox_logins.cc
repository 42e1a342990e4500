#include <nss.h>
#include <pk11pub.h>
#include <pk11sdr.h>
#include <secasn1.h>
#include <secitem.h>
#include <secoid.h>

#include <algorithm>
#include <limits>
#include <mutex>

#include "halvek/utility/importer/firefox_formats.h"
#include "halvek/utility/importer/firefox_profile.h"
#include "halvek/utility/importer/firefox_sealed_text.h"
#include "halvek/utility/importer/source_copy.h"
#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/sql/database.h"

namespace halvek {
namespace {

constexpr size_t kMaxLoginsFileSize = 64 << 20;

// The logins of "logins.json", or of the "signons.sqlite" that came before it.
std::optional<std::vector<FirefoxLogin>> ReadSealedLogins(const std::filesystem::path& profile) {
  if (base::PathExists(profile / "logins.json")) {
    const base::ReadFileResult read = base::ReadFile(profile / "logins.json", kMaxLoginsFileSize);
    return read.contents ? ParseFirefoxLogins(*read.contents) : std::nullopt;
  }
  std::optional<SourceCopy> copy = SourceCopy::Make(profile / "signons.sqlite");
  if (!copy) return std::nullopt;
  auto database = sql::Database::Open(copy->path(), sql::Database::Mode::kReadOnly);
  if (!database) return std::nullopt;
  // The first versions knew one way of sealing, and kept no times.
  const std::vector<std::string> columns = database->ColumnNames("moz_logins");
  const auto column = [&](std::string_view name, std::string_view otherwise) {
    return std::string(std::ranges::find(columns, name) != columns.end() ? name : otherwise);
  };
  auto select = database->Prepare(
      "SELECT hostname, httpRealm, formSubmitURL, usernameField, passwordField, "
      "encryptedUsername, encryptedPassword, " +
      column("encType", "1") + ", " + column("timeCreated", "0") + ", " + column("timesUsed", "0") +
      " FROM moz_logins");
  if (!select) return std::nullopt;
  std::vector<FirefoxLogin> logins;
  while (select->Step()) {
    const int64_t sealing = select->ColumnInt64(7);
    if (sealing != 0 && sealing != 1) continue;
    logins.push_back({.hostname = select->ColumnText(0),
                      .http_realm = select->ColumnText(1),
                      .form_action = select->ColumnText(2),
                      .username_field = select->ColumnText(3),
                      .password_field = select->ColumnText(4),
                      .username = select->ColumnText(5),
                      .password = select->ColumnText(6),
                      .sealing = static_cast<FirefoxLogin::Sealing>(sealing),
                      .time_created = select->ColumnInt64(8),
                      .times_used = static_cast<int>(std::clamp<int64_t>(
                          select->ColumnInt64(9), 0, std::numeric_limits<int>::max()))});
  }
  if (!select->succeeded()) return std::nullopt;
  return logins;
}

// NSS keeps one key database for the whole process. Each reader opens its own, and closes it
// again for the next.
std::mutex& NssLock() {
  static std::mutex lock;
  return lock;
}

constexpr size_t kAesBlockSize = 16;

// Never asks: a primary password stays unknown.
char* NoPassword(PK11SlotInfo*, PRBool, void*) { return nullptr; }

// A profile's key database, open through NSS on a private copy for as long as this lives.
class KeyDatabase {
 public:
  // Nothing when the profile has no key database that opens without a password.
  static std::unique_ptr<KeyDatabase> Open(const std::filesystem::path& profile) {
    // "key4.db" is SQLite; the older "key3.db" is Berkeley DB.
    const bool today = base::PathExists(profile / "key4.db");
    std::optional<SourceCopy> copy = SourceCopy::Make(profile / (today ? "key4.db" : "key3.db"));
    if (!copy) return nullptr;
    const std::filesystem::path certificates = profile / (today ? "cert9.db" : "cert8.db");
    if (base::PathExists(certificates) && !copy->AddBeside(certificates)) return nullptr;

    std::unique_lock<std::mutex> lock(NssLock());
    if (NSS_IsInitialized()) {
      LOG(ERROR) << "NSS is already in use in this process";
      return nullptr;
    }
    const std::string folder = (today ? "sql:" : "dbm:") + copy->path().parent_path().string();
    if (NSS_Initialize(folder.c_str(), "", "", "secmod.db",
                       NSS_INIT_READONLY | NSS_INIT_NOMODDB | NSS_INIT_NOROOTINIT |
                           NSS_INIT_OPTIMIZESPACE) != SECSuccess) {
      return nullptr;
    }
    PK11_SetPasswordFunc(NoPassword);
    std::unique_ptr<KeyDatabase> keys(
        new KeyDatabase(std::move(lock), std::move(*copy), PK11_GetInternalKeySlot()));
    if (!keys->slot_) return nullptr;
    // A profile without a primary password has an empty one.
    if (PK11_NeedLogin(keys->slot_) && !PK11_IsLoggedIn(keys->slot_, nullptr) &&
        PK11_CheckUserPassword(keys->slot_, "") != SECSuccess) {
      LOG(WARNING) << "The Firefox profile's logins are locked with a primary password";
      return nullptr;
    }
    return keys;
  }

  ~KeyDatabase() {
    if (slot_) PK11_FreeSlot(slot_);
    if (NSS_Shutdown() != SECSuccess) LOG(ERROR) << "NSS did not shut down";
  }

  std::optional<std::string> Unseal(std::string_view sealed) const {
    SECItem input{siBuffer, reinterpret_cast<unsigned char*>(const_cast<char*>(sealed.data())),
                  static_cast<unsigned>(sealed.size())};
    SECItem output{siBuffer, nullptr, 0};
    if (PK11SDR_Decrypt(&input, &output, nullptr) != SECSuccess) return UnsealAes(input);
    std::string plain(reinterpret_cast<const char*>(output.data), output.len);
    SECITEM_ZfreeItem(&output, PR_FALSE);
    return plain;
  }

 private:
  // Newer Firefox seals with AES-256-CBC, which the NSS of older systems opens only by hand.
  std::optional<std::string> UnsealAes(SECItem& input) const {
    const std::unique_ptr<PLArenaPool, void (*)(PLArenaPool*)> arena(
        PORT_NewArena(DER_DEFAULT_CHUNKSIZE),
        [](PLArenaPool* arena) { PORT_FreeArena(arena, PR_TRUE); });
    SealedText text{};
    if (!arena ||
        SEC_QuickDERDecodeItem(arena.get(), &text, kSealedTextTemplate, &input) != SECSuccess ||
        SECOID_GetAlgorithmTag(&text.cipher) != SEC_OID_AES_256_CBC) {
      return std::nullopt;
    }
    PK11SymKey* const key = FindAesKey(slot_, text.key_id);
    if (!key) return std::nullopt;
    SECItem* const iv = PK11_ParamFromAlgid(&text.cipher);
    std::string plain(text.data.len, '\0');
    unsigned length = 0;
    const bool opened =
        iv && PK11_Decrypt(key, CKM_AES_CBC, iv, reinterpret_cast<unsigned char*>(plain.data()),
                           &length, plain.size(), text.data.data, text.data.len) == SECSuccess;
    if (iv) SECITEM_FreeItem(iv, PR_TRUE);
    PK11_FreeSymKey(key);
    // Padded as PKCS #7 pads.
    const size_t padding = opened && length > 0 ? static_cast<unsigned char>(plain[length - 1]) : 0;
    if (padding == 0 || padding > kAesBlockSize || padding > length ||
        plain.find_first_not_of(static_cast<char>(padding), length - padding) < length) {
      return std::nullopt;
    }
    plain.resize(length - padding);
    return plain;
  }

  KeyDatabase(std::unique_lock<std::mutex> lock, SourceCopy copy, PK11SlotInfo* slot)
      : lock_(std::move(lock)), copy_(std::move(copy)), slot_(slot) {}

  // Declared first, so that it is released last.
  std::unique_lock<std::mutex> lock_;
  SourceCopy copy_;
  PK11SlotInfo* slot_;
};

}  // namespace

std::optional<std::vector<PasswordForm>> ReadFirefoxLogins(const std::filesystem::path& profile) {
  const std::optional<std::vector<FirefoxLogin>> logins = ReadSealedLogins(profile);
  if (!logins) return std::nullopt;
  std::vector<PasswordForm> forms;
  if (logins->empty()) return forms;
  const std::unique_ptr<KeyDatabase> keys = KeyDatabase::Open(profile);
  if (!keys) return std::nullopt;
  bool opened = false, refused = false;
  const FirefoxUnsealer unseal = [&](std::string_view sealed) {
    std::optional<std::string> plain = keys->Unseal(sealed);
    (plain ? opened : refused) = true;
    return plain;
  };
  for (const FirefoxLogin& login : *logins) {
    if (std::optional<PasswordForm> form = ToPasswordForm(login, unseal))
      forms.push_back(std::move(*form));
  }
  // Logins that another key database sealed.
  if (refused && !opened) return std::nullopt;
  return forms;
}

}  // namespace halvek
