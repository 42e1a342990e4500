#include <fcntl.h>
#include <libsecret/secret.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/os/safe_storage.h"

namespace os {
namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kMaxKeyFileSize = 4096;
// A keyring that would have to ask the user is not asked, but a slow one is waited for this long.
constexpr auto kKeyringTimeout = std::chrono::seconds(5);

const SecretSchema kSchema = {"org.halvek.SafeStorage",
                              SECRET_SCHEMA_NONE,
                              {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                              0,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr};

// Those browsers file their secret under schemas of their own: any item with the attribute will do.
const SecretSchema kBrowserSchema = {
    "org.halvek.BrowserSecret",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr};

template <typename T, void (*Free)(T*)>
struct GFree {
  void operator()(T* pointer) const { Free(pointer); }
};
void UnrefObject(void* object) { g_object_unref(object); }
using GErrorPtr = std::unique_ptr<GError, GFree<GError, g_error_free>>;

// Cancels what runs on the keyring when it takes too long.
class Watchdog {
 public:
  Watchdog() : cancellable_(g_cancellable_new()) {
    thread_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      if (!done_.wait_for(lock, kKeyringTimeout, [this] { return finished_; }))
        g_cancellable_cancel(cancellable_);
    });
  }
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
    g_object_unref(cancellable_);
  }
  GCancellable* cancellable() const { return cancellable_; }

 private:
  GCancellable* const cancellable_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

// Without a session bus D-Bus would launch one of its own, which would outlive us.
bool HasSessionBus() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && base::PathExists(std::filesystem::path(runtime) / "bus");
}

// An unlocked default collection, or nothing: creating or unlocking one would prompt the user.
bool HasUnlockedKeyring(GCancellable* cancellable) {
  GError* error = nullptr;
  SecretService* service =
      secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable, &error);
  GErrorPtr owned_error(error);
  if (!service) return false;
  std::unique_ptr<void, decltype(&UnrefObject)> owned_service(service, &UnrefObject);
  SecretCollection* collection = secret_collection_for_alias_sync(
      service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, &error);
  owned_error.reset(error);
  if (!collection) return false;
  const bool locked = secret_collection_get_locked(collection);
  g_object_unref(collection);
  return !locked;
}

std::string NewKey() {
  std::string key(kKeySize, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1) std::abort();
  return key;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() != 2 * kKeySize) return std::nullopt;
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high << 4 | low);
  }
  return bytes;
}

std::optional<std::string> ReadKeyFile(const std::filesystem::path& path) {
  base::ReadFileResult read = base::ReadFile(path, kMaxKeyFileSize);
  if (!read.contents) return std::nullopt;
  std::string_view text = *read.contents;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  return FromHex(text);
}

bool WriteKeyFile(const std::filesystem::path& path, std::string_view key) {
  const base::ScopedFd file(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  return file && ::fchmod(file.get(), 0600) == 0 && base::WriteAll(file.get(), Hex(key) + "\n") &&
         ::fsync(file.get()) == 0;
}

class Keyring {
 public:
  explicit Keyring(const std::filesystem::path& folder) : folder_(folder.string()) {}

  std::optional<std::string> Look() {
    GError* error = nullptr;
    gchar* secret =
        secret_password_lookup_sync(&kSchema, watchdog_.cancellable(), &error, "application",
                                    "halvek", "folder", folder_.c_str(), nullptr);
    GErrorPtr owned_error(error);
    if (!secret) return std::nullopt;
    std::optional<std::string> key = FromHex(secret);
    secret_password_free(secret);
    return key;
  }

  bool Store(std::string_view key) {
    GError* error = nullptr;
    const std::string label = "Halvek Safe Storage for " + folder_;
    const bool stored =
        secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT, label.c_str(),
                                   Hex(key).c_str(), watchdog_.cancellable(), &error, "application",
                                   "halvek", "folder", folder_.c_str(), nullptr);
    GErrorPtr owned_error(error);
    if (!stored && error)
      LOG(ERROR) << "Could not store the key in the keyring: " << error->message;
    return stored;
  }

  bool IsAvailable() { return HasSessionBus() && HasUnlockedKeyring(watchdog_.cancellable()); }

 private:
  const std::string folder_;
  Watchdog watchdog_;
};

std::shared_ptr<const SafeStorage> Open(const std::filesystem::path& folder) {
  const std::filesystem::path key_file = folder / SafeStorage::kKeyFileName;
  std::optional<std::string> file_key = ReadKeyFile(key_file);

  Keyring keyring(folder);
  if (keyring.IsAvailable()) {
    if (std::optional<std::string> key = keyring.Look()) {
      if (!file_key || *file_key == *key) {
        std::error_code ignored;
        if (file_key) std::filesystem::remove(key_file, ignored);
        return std::make_shared<SafeStorage>(*key, SafeStorage::KeySource::kKeyring);
      }
      // A key file beside a keyring's key is what the folder's data was sealed with lately.
    }
    // A key that was kept in the file moves to the keyring, so that what it sealed stays readable.
    const std::string key = file_key.value_or(NewKey());
    if (keyring.Store(key)) {
      std::error_code ignored;
      std::filesystem::remove(key_file, ignored);
      return std::make_shared<SafeStorage>(key, SafeStorage::KeySource::kKeyring);
    }
  }

  if (file_key) return std::make_shared<SafeStorage>(*file_key, SafeStorage::KeySource::kKeyFile);
  if (base::PathExists(key_file)) {
    LOG(ERROR) << "The key file " << key_file << " is damaged; what it sealed cannot be read";
    return nullptr;
  }
  const std::string key = NewKey();
  if (!base::CreatePrivateDirectory(folder) || !WriteKeyFile(key_file, key)) {
    LOG(ERROR) << "Could not write the key file " << key_file;
    return nullptr;
  }
  return std::make_shared<SafeStorage>(key, SafeStorage::KeySource::kKeyFile);
}

}  // namespace

std::optional<std::string> LookUpBrowserSecret(std::string_view application) {
  Watchdog watchdog;
  if (!HasSessionBus() || !HasUnlockedKeyring(watchdog.cancellable())) return std::nullopt;
  GError* error = nullptr;
  const std::string name(application);
  gchar* secret = secret_password_lookup_sync(&kBrowserSchema, watchdog.cancellable(), &error,
                                              "application", name.c_str(), nullptr);
  GErrorPtr owned_error(error);
  if (!secret) return std::nullopt;
  std::string value = secret;
  secret_password_free(secret);
  return value;
}

std::shared_ptr<const SafeStorage> SafeStorage::ForUserData(const std::filesystem::path& folder) {
  static auto& mutex = *new std::mutex;
  static auto& opened = *new std::map<std::filesystem::path, std::shared_ptr<const SafeStorage>>;
  std::lock_guard lock(mutex);
  std::shared_ptr<const SafeStorage>& storage = opened[folder];
  if (!storage) storage = Open(folder);
  return storage;
}

}  // namespace os
