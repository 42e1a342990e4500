/*
 * Copies a profile's lasting cookies between the engine and a database whose values pass through
 * SafeStorage. Restore opens the database on the file thread, reads it and feeds the cookies to
 * the engine in batches. Save asks the engine for all its cookies and replaces the database's
 * contents with the lasting ones. A signal from the engine's cookie store starts a timer that ends
 * in Save. Saves go through the operation queue, and their callbacks carry the Turn along until
 * the write has ended. Only Restore opens the database, so a Save without one before it stores
 * nothing.
 */
#include "platform/content/qt/storage/cookie_mirror.h"

#include <QWebEngineCookieStore>
#include <chrono>

#include "platform/base/logging.h"
#include "platform/base/path_service.h"
#include "platform/content/browser_context.h"
#include "platform/content/qt/devtools/devtools_session.h"
#include "platform/content/qt/devtools/devtools_target.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/net/cookie_database.h"
#include "platform/os/safe_storage.h"

namespace content {
namespace {

using Reply = DevToolsSession::Reply;
using Turn = OperationQueue::Turn;

// The engine waits half a minute before it writes; this is closer to what a user expects after a
// crash, and still writes once for a burst of changes.
constexpr std::chrono::seconds kSaveDelay(5);
// Small enough that a restore never makes a large message.
constexpr size_t kCookiesPerCommand = 500;

// These tables serve both directions: EnumNamed looks up the protocol's name, NameOf the value.
constexpr std::pair<net::CookieSameSite, std::string_view> kSameSiteNames[] = {
    {net::CookieSameSite::kNone, "None"},
    {net::CookieSameSite::kLax, "Lax"},
    {net::CookieSameSite::kStrict, "Strict"}};
constexpr std::pair<net::CookiePriority, std::string_view> kPriorityNames[] = {
    {net::CookiePriority::kLow, "Low"},
    {net::CookiePriority::kMedium, "Medium"},
    {net::CookiePriority::kHigh, "High"}};
constexpr std::pair<net::CookieSourceScheme, std::string_view> kSourceSchemeNames[] = {
    {net::CookieSourceScheme::kUnset, "Unset"},
    {net::CookieSourceScheme::kNonSecure, "NonSecure"},
    {net::CookieSourceScheme::kSecure, "Secure"}};

// A name that is missing or not in the table gives `fallback`, so an unknown word from the engine
// doesn't cost the cookie.
template <typename Enum, size_t size>
Enum EnumNamed(const std::pair<Enum, std::string_view> (&names)[size], const std::string& name,
               Enum fallback) {
  for (const auto& [value, text] : names) {
    if (text == name) return value;
  }
  return fallback;
}

// None for a value without a name, such as CookieSameSite::kUnspecified.
template <typename Enum, size_t size>
std::optional<std::string_view> NameOf(const std::pair<Enum, std::string_view> (&names)[size],
                                       Enum wanted) {
  for (const auto& [value, text] : names) {
    if (value == wanted) return text;
  }
  return std::nullopt;
}

// Only lasting ones.
std::optional<net::StoredCookie> FromProtocol(const base::Value& cookie) {
  const auto text = [&](auto key) { return base::Find<std::string>(cookie, key).value_or(""); };
  const auto flag = [&](auto key) { return base::Find<bool>(cookie, key).value_or(false); };
  const auto expiry = base::Find<double>(cookie, "expires");
  if (flag("session") || !expiry) return std::nullopt;
  // Fields that the engine left out get defaults. A port of -1 stands for none, and ToProtocol
  // then omits it.
  return net::StoredCookie{
      .cookie = {.name = text("name"),
                 .value = text("value"),
                 .domain = text("domain"),
                 .path = text("path"),
                 .secure = flag("secure"),
                 .http_only = flag("httpOnly"),
                 .expiry = *expiry},
      .same_site = EnumNamed(kSameSiteNames, text("sameSite"), net::CookieSameSite::kUnspecified),
      .priority = EnumNamed(kPriorityNames, text("priority"), net::CookiePriority::kMedium),
      .source_scheme =
          EnumNamed(kSourceSchemeNames, text("sourceScheme"), net::CookieSourceScheme::kUnset),
      .source_port = base::Find<int>(cookie, "sourcePort").value_or(-1),
      .same_party = flag("sameParty")};
}

// A domain without a leading dot makes a cookie for that host alone, as it was.
base::Value ToProtocol(const net::StoredCookie& stored) {
  const net::Cookie& cookie = stored.cookie;
  // The dereferences need an expiry, and a priority and source scheme that the tables name.
  // FromProtocol makes only such cookies, so a new enum value needs a table entry too.
  base::Value params{{"name", cookie.name},
                     {"value", cookie.value},
                     {"domain", cookie.domain},
                     {"path", cookie.path},
                     {"secure", cookie.secure},
                     {"httpOnly", cookie.http_only},
                     {"expires", *cookie.expiry},
                     {"sameParty", stored.same_party},
                     {"priority", *NameOf(kPriorityNames, stored.priority)},
                     {"sourceScheme", *NameOf(kSourceSchemeNames, stored.source_scheme)}};
  // An unspecified policy is left out rather than sent as a name, so that it comes back as
  // unspecified.
  if (auto same_site = NameOf(kSameSiteNames, stored.same_site)) params["sameSite"] = *same_site;
  if (stored.source_port >= 0) params["sourcePort"] = stored.source_port;
  return params;
}

double Now() {
  // Seconds since 1970 with a fraction, the unit of the protocol's `expires`.
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Sends the cookies in batches. The engine refuses a whole batch for one cookie that it would
// not take, so then each of that batch goes on its own.
void SetCookies(DevToolsSession& session, std::shared_ptr<const base::ListValue> cookies,
                size_t first, base::Task done) {
  // Each batch starts the next from its reply. With 1,200 cookies the calls begin at 0, 500 and
  // 1000, and a fourth at 1200 finds nothing left and runs `done`. An empty list runs it at once.
  if (first >= cookies->size()) return done();
  const size_t end = std::min(cookies->size(), first + kCookiesPerCommand);
  base::ListValue batch(cookies->begin() + first, cookies->begin() + end);
  // The session is captured by reference and must outlive all the batches; the list is shared, so
  // the callbacks keep it alive themselves.
  session.Send("Network.setCookies", {{"cookies", std::move(batch)}},
               [&session, cookies, first, end, done](const Reply& reply) {
                 const auto next = [&session, cookies, end, done] {
                   SetCookies(session, cookies, end, done);
                 };
                 if (!reply.result.is_null()) return next();
                 LOG(WARNING) << "The engine refused some of the stored cookies";
                 for (size_t i = first; i < end; ++i) {
                   // What becomes of a single cookie is ignored, so one bad cookie costs only
                   // itself. Just the reply to the batch's last cookie moves on, so the next batch
                   // starts once.
                   session.Send("Network.setCookie", (*cookies)[i],
                                [next, last = i + 1 == end](const Reply&) {
                                  if (last) next();
                                });
                 }
               });
}

}  // namespace

// Tasks on the file thread hold copies of the shared pointer, so a read or write under way still
// has its file when the mirror is destroyed.
struct CookieMirror::File {
  std::filesystem::path path;
  std::filesystem::path key_folder;
  std::unique_ptr<net::CookieDatabase> database;

  void Open() {
    std::shared_ptr<const os::SafeStorage> storage = os::SafeStorage::ForUserData(key_folder);
    // `database` then stays null, which Restore takes for no cookies and Write for nothing to do.
    if (!storage) {
      LOG(ERROR) << "No key for the cookies; those of " << path << " last for this run only";
      return;
    }
    // Both functions share ownership of the storage, which therefore lives as long as the database
    // may call them.
    database = net::CookieDatabase::Open(
        path, [storage](std::string_view text) { return storage->Encrypt(text); },
        [storage](std::string_view sealed) { return storage->Decrypt(sealed); });
    if (!database) LOG(ERROR) << "Could not open " << path;
  }
};

CookieMirror::CookieMirror(EngineProfile& profile, OperationQueue& queue)
    : profile_(profile), queue_(queue), file_(std::make_shared<File>()) {
  const std::filesystem::path folder = profile.context().GetPath();
  file_->path = folder / "Cookies";
  // The key belongs to the user data folder as a whole, not to the profile. The profile's own
  // folder is used only when that path is unknown.
  file_->key_folder = base::PathService::Get(base::PathKey::kUserData).value_or(folder);
  QWebEngineCookieStore* store = profile.qt_profile().cookieStore();
  // The signals' cookie is ignored, since Save reads the whole jar again.
  const auto changed = lifetime_.Guard([this](const auto&) { Changed(); });
  // The engine tells of every change, whoever made it, but not of everything that a cookie has.
  connections_ = {QObject::connect(store, &QWebEngineCookieStore::cookieAdded, changed),
                  QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, changed)};
}

CookieMirror::~CookieMirror() {
  // These connections have no receiver object whose end would cut them, so it is done by hand.
  for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
  // The database is closed where it is used.
  base::FileThread().PostTask([file = std::move(file_)] {});
}

void CookieMirror::Restore(std::function<DevToolsSession&()> session, base::Task done) {
  base::PostTaskAndReply(
      base::FileThread(),
      [file = file_] {
        file->Open();
        base::ListValue cookies;
        if (file->database) {
          for (const net::StoredCookie& stored : file->database->ReadAll(Now()))
            cookies.push_back(ToProtocol(stored));
        }
        return std::make_shared<const base::ListValue>(std::move(cookies));
      },
      lifetime_.Guard([session, done](std::shared_ptr<const base::ListValue> cookies) {
        // `session` is called only when there is something to restore, so an empty file never asks
        // for one.
        if (cookies->empty()) return done();
        SetCookies(session(), std::move(cookies), 0, done);
      }));
}

void CookieMirror::Save(base::Task done) {
  // This save covers the changes that the timer was waiting to write.
  save_timer_.Stop();
  queue_.Add([=, this](const Turn& turn) {
    // Cleared before the engine is asked: a change that arrives while the answer is under way sets
    // it again and leads to another save.
    has_unsaved_changes_ = false;
    // Before then, what the engine holds is not all there is.
    profile_.WhenSettled(lifetime_.Guard([=, this] {
      const auto write = [=, this](const Reply& reply) { Write(reply, turn, done); };
      const auto ask_profile = [=, this] {
        profile_.Send("Network.getAllCookies", base::Value::object(), lifetime_.Guard(write));
      };
      DevToolsSession* session = FindPageSession();
      if (!session) return ask_profile();
      session->Send("Network.getAllCookies", base::Value::object(),
                    lifetime_.Guard([=](const Reply& reply) {
                      // The page's session can fail to answer, so the profile is asked instead.
                      // Its answer goes to Write even when null.
                      if (reply.result.is_null()) return ask_profile();
                      write(reply);
                    }));
    }));
  });
}

// The engine answers for the whole profile on any page's session, and the hidden page would cost
// a renderer of its own.
DevToolsSession* CookieMirror::FindPageSession() const {
  // A page whose session has no id is passed over.
  for (EnginePage* page : profile_.pages()) {
    if (page->target().session().id()) return &page->target().session();
  }
  return nullptr;
}

void CookieMirror::Write(const Reply& reply, const Turn& turn, base::Task done) {
  // A failed command must not pass for an empty jar, since ReplaceAll would then wipe the stored
  // cookies. `done` still runs, so it tells that the attempt is over, not that it succeeded.
  if (reply.result.is_null()) {
    Changed();  // Tries again later.
    return base::UiThread().PostTask(std::move(done));
  }
  std::vector<net::StoredCookie> cookies;
  for (const base::Value& cookie : base::At(reply.result, "cookies")) {
    if (auto stored = FromProtocol(cookie)) cookies.push_back(std::move(*stored));
  }
  base::PostTaskAndReply(
      base::FileThread(),
      [file = file_, cookies = std::move(cookies)] {
        // False without a database or when the write fails. The reply ignores it and runs `done`
        // in both cases, holding `turn` until then.
        return file->database && file->database->ReplaceAll(cookies, Now());
      },
      [turn, done](bool) { done(); });
}

void CookieMirror::Changed() {
  has_unsaved_changes_ = true;
  // A running timer is not started afresh, so steady changes can't put off the save: with changes
  // at 0 and 3 seconds, both are saved at 5.
  if (!save_timer_.IsRunning()) save_timer_.Start(kSaveDelay, [this] { Save([] {}); });
}

}  // namespace content
