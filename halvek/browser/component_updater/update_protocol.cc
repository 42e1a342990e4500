/*
 * Writes the JSON body of an update check and reads the server's answer into one UpdateCheck per
 * app. The answer is followed down from the root to its app list, and ParseApp then judges each
 * app by itself. Failure has two levels: an unusable envelope gives nothing at all, while a
 * malformed app costs only its own update. has_update is set after the last test, so the version,
 * package name and hash are filled only when it is true.
 */
#include "halvek/browser/component_updater/update_protocol.h"

#include "platform/base/strings.h"
#include "platform/base/values.h"

namespace component_updater {
namespace {

// Servers put this before the JSON, so that no page can run the answer as a script.
constexpr std::string_view kSafePrefix = ")]}'";
// A longer list is refused whole, not cut short; exactly 1000 apps still pass.
constexpr size_t kMaxApps = 1000;

// Upper-case digits fail here, so ParseApp lowers the text first. 64 digits spell the 32 bytes of
// a SHA-256.
bool IsHexDigest(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A list in the protocol's JSON is an object with one list in it: {"url": [...]}.
const base::ListValue* ListIn(const base::Value& holder, std::string_view key) {
  // The pointer borrows from the parsed JSON and is good only while that lives. Null stands for
  // anything but a list.
  const base::Value& list = base::At(holder, key);
  return list.is_array() ? list.get_ptr<const base::ListValue*>() : nullptr;
}

std::optional<UpdateCheck> ParseApp(const base::Value& app) {
  UpdateCheck check;
  const auto app_id = base::Find<std::string>(app, "appid");
  if (!app_id) return std::nullopt;
  check.app_id = *app_id;
  const base::Value& update = base::At(app, "updatecheck");
  check.status = base::Find<std::string>(app, "status").value_or("");
  // The app's own status counts first, and only an "ok" there is replaced by that of its
  // updatecheck. An "ok" app whose updatecheck says "noupdate" returns with "noupdate".
  if (check.status == "ok") check.status = base::Find<std::string>(update, "status").value_or("");
  if (check.status != "ok") return check;

  const base::Value& manifest = base::At(update, "manifest");
  const auto version = base::Find<std::string>(manifest, "version");
  const base::ListValue* urls = ListIn(base::At(update, "urls"), "url");
  const base::ListValue* packages = ListIn(base::At(manifest, "packages"), "package");
  // UpdateCheck has room for one package name and one hash, so two packages are refused just as
  // none are. The version is parsed only as a test; its text is what is kept.
  if (!version || !Version::Parse(*version) || !urls || !packages || packages->size() != 1) {
    check.status = "error-unknownApplication";
    return check;
  }
  for (const base::Value& url : *urls) {
    const auto codebase = base::Find<std::string>(url, "codebase");
    // An unsuitable codebase is skipped without failing the app, since another in the list may do.
    // The final slash matters because the package's name is put straight after it.
    if (codebase && (codebase->starts_with("http://") || codebase->starts_with("https://")) &&
        codebase->ends_with('/'))
      check.codebases.push_back(*codebase);
  }
  const auto name = base::Find<std::string>(packages->front(), "name");
  const auto hash = base::Find<std::string>(packages->front(), "hash_sha256");
  // The name becomes the last part of a URL, so characters that would start a new folder, a query,
  // a fragment or an escape are refused.
  if (check.codebases.empty() || !name || name->empty() ||
      name->find_first_of("/\\?#%") != std::string::npos || !hash ||
      !IsHexDigest(base::ToLowerAscii(*hash))) {
    check.status = "error-unknownApplication";
    return check;
  }
  check.has_update = true;
  check.version = *version;
  check.package_name = *name;
  check.hash_sha256 = base::ToLowerAscii(*hash);
  return check;
}

}  // namespace

std::optional<Version> Version::Parse(std::string_view text) {
  Version version;
  for (const std::string& piece : base::Split(text, ".")) {
    // Nine digits always fit 32 bits (999999999 is below 4294967295), while ten might not. The
    // digit test also refuses signs and blanks.
    const auto number =
        piece.size() <= 9 && piece.find_first_not_of("0123456789") == std::string::npos
            ? base::ParseInteger<uint32_t>(piece)
            : std::nullopt;
    if (!number || version.components_.size() == 4) return std::nullopt;
    version.components_.push_back(*number);
  }
  return version;
}

std::string Version::ToString() const {
  std::string text;
  for (const uint32_t component : components_)
    text += (text.empty() ? "" : ".") + std::to_string(component);
  return text;
}

std::string BuildUpdateRequest(const std::vector<RequestedComponent>& components,
                               std::string_view product_version) {
  base::Value apps = base::ListValue();
  for (const RequestedComponent& component : components)
    apps.push_back({{"appid", component.app_id},
                    {"version", component.version},
                    {"enabled", true},
                    {"updatecheck", base::DictionaryValue()},
                    {"ping", {{"r", -2}}}});
  const base::Value request = {{"request",
                                {{"protocol", "3.1"},
                                 {"acceptformat", "crx3"},
                                 {"prodversion", product_version},
                                 {"updaterversion", product_version},
                                 {"os", {{"platform", "Linux"}, {"arch", "x64"}}},
                                 {"app", std::move(apps)}}}};
  return base::ToJson(request);
}

std::optional<std::vector<UpdateCheck>> ParseUpdateResponse(std::string_view text) {
  if (text.starts_with(kSafePrefix)) text.remove_prefix(kSafePrefix.size());
  const std::optional<base::Value> root = base::ParseJson(text);
  if (!root) return std::nullopt;
  const base::Value& response = base::At(*root, "response");
  // A missing protocol compares as an empty optional, which equals no string, so it fails like a
  // wrong one.
  if (base::Find<std::string>(response, "protocol") != "3.1") return std::nullopt;
  const base::Value& apps = base::At(response, "app");
  if (!apps.is_array() || apps.size() > kMaxApps) return std::nullopt;
  std::vector<UpdateCheck> checks;
  // Apps without an id are dropped, so results must be matched by app_id and not by position.
  for (const base::Value& app : apps)
    if (auto check = ParseApp(app)) checks.push_back(std::move(*check));
  return checks;
}

}  // namespace component_updater
