#include "halvek/browser/component_updater/component_update_service.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/strings.h"
#include "platform/base/task_runner.h"
#include "platform/net/blocking_request.h"
#include "platform/net/crx3_file.h"
#include "platform/net/zip_unpacker.h"
#include "sanvo/common/application_info.h"

namespace component_updater {
namespace {

constexpr char kManifestName[] = "manifest.json";
constexpr char kUnpackingSuffix[] = ".tmp";
constexpr char kNoVersion[] = "0.0.0.0";
constexpr size_t kMaxManifestSize = 1 << 20;
constexpr size_t kMaxPackageSize = 256 << 20;

namespace fs = std::filesystem;

std::optional<base::Value> ReadManifest(const fs::path& folder) {
  const auto text = base::ReadFile(folder / kManifestName, kMaxManifestSize).contents;
  std::optional<base::Value> manifest = text ? base::ParseJson(*text) : std::nullopt;
  if (!manifest || !manifest->is_object()) return std::nullopt;
  return manifest;
}

// The installed versions, newest first.
std::vector<std::pair<Version, fs::path>> InstalledVersions(const fs::path& root) {
  std::vector<std::pair<Version, fs::path>> versions;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
    if (entry.is_symlink(error) || !entry.is_directory(error)) continue;
    if (const auto version = Version::Parse(entry.path().filename().string()))
      versions.emplace_back(*version, entry.path());
  }
  std::ranges::sort(versions, std::greater(), &std::pair<Version, fs::path>::first);
  return versions;
}

struct CheckRequest {
  std::string url;
  std::string id;
  std::optional<Version> current;
  std::shared_ptr<InstallerTraits> traits;
  fs::path folder;  // Where the component's versions lie.
};

}  // namespace

struct CheckOutcome {
  std::optional<Version> version;  // Installed by the check.
  fs::path folder;
  base::Value manifest;
  std::string error;
};

namespace {

// On the check's own thread. `notify` and `finish` post to the UI thread.
template <typename Notify>
CheckOutcome RunCheck(const CheckRequest& request, Notify notify);

}  // namespace

std::string ComponentIdFromHash(std::string_view hash) {
  std::string id;
  for (const char c : hash.substr(0, 16)) {
    const auto byte = static_cast<uint8_t>(c);
    id += static_cast<char>('a' + (byte >> 4));
    id += static_cast<char>('a' + (byte & 0xf));
  }
  return id;
}

ComponentUpdateService::ComponentUpdateService(std::string update_url, UpdateDelays delays,
                                               fs::path install_root)
    : update_url_(std::move(update_url)), delays_(delays), install_root_(std::move(install_root)) {}

ComponentUpdateService::~ComponentUpdateService() = default;

void ComponentUpdateService::RegisterComponent(std::unique_ptr<InstallerTraits> traits,
                                               std::function<void()> registered) {
  const std::string id = ComponentIdFromHash(traits->GetHash());
  if (!components_.contains(id)) {
    Component& component = components_[id];
    component.traits = std::move(traits);
    order_.push_back(id);
    const fs::path folder = install_root_ / component.traits->GetRelativeInstallDir();
    for (auto& [version, path] : InstalledVersions(folder)) {
      auto manifest = ReadManifest(path);
      if (!manifest || !component.traits->VerifyInstallation(*manifest, path)) continue;
      component.version = version;
      base::UiThread().PostTask(
          lifetime_.Guard([traits = component.traits, version = version.ToString(), path = path,
                           manifest = std::move(*manifest)]() mutable {
            traits->ComponentReady(version, path, std::move(manifest));
          }));
      break;
    }
  }
  base::UiThread().PostTask(
      lifetime_.Guard([registered = std::move(registered)] { registered(); }));
  if (!timer_.IsRunning()) timer_.Start(delays_.initial, [this] { CheckAll(); });
}

void ComponentUpdateService::CheckAll() {
  for (const std::string& id : order_) OnDemandUpdate(id);
  timer_.Start(delays_.next_check, [this] { CheckAll(); });
}

std::vector<std::string> ComponentUpdateService::GetComponentIDs() const { return order_; }

std::optional<ComponentUpdateService::Details> ComponentUpdateService::GetComponentDetails(
    const std::string& id) const {
  const auto found = components_.find(id);
  if (found == components_.end()) return std::nullopt;
  return Details{found->second.version};
}

void ComponentUpdateService::OnDemandUpdate(const std::string& id) {
  const auto found = components_.find(id);
  if (found == components_.end() || found->second.checking) return;
  Component& component = found->second;
  component.checking = true;
  Notify(Event::kCheckingForUpdates, id);

  CheckRequest request{update_url_, id, component.version, component.traits,
                       install_root_ / component.traits->GetRelativeInstallDir()};
  auto notify = lifetime_.Guard([this, id](Event event) { Notify(event, id); });
  auto finish =
      lifetime_.Guard([this, id](CheckOutcome outcome) { Finish(id, std::move(outcome)); });
  std::thread([request = std::move(request), notify, finish]() mutable {
    const auto post = [&](Event event) {
      base::UiThread().PostTask([=]() mutable { notify(event); });
    };
    CheckOutcome outcome = RunCheck(request, post);
    base::UiThread().PostTask(
        [finish, outcome = std::move(outcome)]() mutable { finish(std::move(outcome)); });
  }).detach();
}

void ComponentUpdateService::Notify(Event event, const std::string& id) {
  observers_.Notify(&ServiceObserver::OnEvent, event, id);
}

void ComponentUpdateService::Finish(const std::string& id, CheckOutcome outcome) {
  Component& component = components_.at(id);
  component.checking = false;
  if (!outcome.version) {
    LOG(WARNING) << "The component " << id << " was not updated: " << outcome.error;
    return Notify(Event::kNotUpdated, id);
  }
  component.version = outcome.version;
  const std::shared_ptr<InstallerTraits> traits = component.traits;
  Notify(Event::kUpdated, id);
  traits->ComponentReady(outcome.version->ToString(), outcome.folder, std::move(outcome.manifest));
}

namespace {

CheckOutcome Fail(std::string error) { return {.error = std::move(error)}; }

template <typename Notify>
CheckOutcome RunCheck(const CheckRequest& request, Notify notify) {
  if (request.url.empty()) return Fail("No update server is set");
  const std::string product = sanvo::GetApplicationVersion();
  const net::BlockingAnswer answer = net::SendBlockingRequest(
      {.url = request.url,
       .user_agent = sanvo::GetProductString(),
       .headers = {"Content-Type: application/json"},
       .body = BuildUpdateRequest(
           {{request.id, request.current ? request.current->ToString() : kNoVersion}}, product)});
  if (!answer.answered) return Fail("The update server could not be reached: " + answer.error);
  if (answer.status != 200)
    return Fail(base::StringPrintf("The update server answered %d", answer.status));
  const auto checks = ParseUpdateResponse(answer.body);
  if (!checks) return Fail("The update server's answer is not one of the update protocol");
  const auto check = std::ranges::find(*checks, request.id, &UpdateCheck::app_id);
  if (check == checks->end()) return Fail("The update server did not answer for the component");
  if (!check->has_update) return Fail("There is no update: " + check->status);
  const Version version = *Version::Parse(check->version);
  if (request.current && version <= *request.current)
    return Fail("The update is no newer than " + request.current->ToString());

  notify(Event::kUpdateFound);
  notify(Event::kDownloading);
  net::BlockingAnswer package;
  for (const std::string& codebase : check->codebases) {
    package = net::SendBlockingRequest({.url = codebase + check->package_name,
                                        .user_agent = sanvo::GetProductString(),
                                        .timeout = std::chrono::seconds(600),
                                        .follow_redirects = true,
                                        .max_answer_size = kMaxPackageSize});
    if (package.answered && package.status == 200) break;
  }
  if (!package.answered || package.status != 200)
    return Fail(
        "The package could not be downloaded: " +
        (package.answered ? base::StringPrintf("status %d", package.status) : package.error));
  if (base::Sha256Hex(package.body) != check->hash_sha256)
    return Fail("The package's SHA-256 is not the one the server named");
  const net::Crx3File crx = net::VerifyCrx3File(package.body, request.traits->GetHash());
  if (!crx.error.empty()) return Fail(crx.error);
  notify(Event::kUpdateReady);

  const fs::path folder = request.folder / version.ToString();
  const fs::path unpacking = request.folder / (version.ToString() + kUnpackingSuffix);
  base::RemoveTree(unpacking);
  if (!base::CreatePrivateDirectory(request.folder))
    return Fail("Could not make " + request.folder.string());
  if (auto error = net::UnpackZip(crx.archive, unpacking)) return Fail(*error);
  const auto manifest = ReadManifest(unpacking);
  std::string failure;
  if (!manifest)
    failure = "The package has no manifest";
  else if (base::Find<std::string>(*manifest, "version") != version.ToString())
    failure = "The package's manifest names another version";
  else if (!request.traits->VerifyInstallation(*manifest, unpacking))
    failure = "The installation did not verify";
  std::error_code error;
  if (failure.empty()) {
    base::RemoveTree(folder);
    fs::rename(unpacking, folder, error);
    if (error) failure = "Could not move the installation into place: " + error.message();
  }
  if (!failure.empty()) {
    base::RemoveTree(unpacking);
    return Fail(failure);
  }
  for (const auto& [older, path] : InstalledVersions(request.folder))
    if (older < version) base::RemoveTree(path);
  return {
      .version = version, .folder = folder, .manifest = ReadManifest(folder).value_or(*manifest)};
}

}  // namespace
}  // namespace component_updater
