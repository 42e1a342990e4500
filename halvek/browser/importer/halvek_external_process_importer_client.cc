#include "halvek/browser/importer/halvek_external_process_importer_client.h"

#include <thread>

#include "halvek/browser/importer/halvek_external_process_importer_host.h"
#include "halvek/browser/importer/halvek_in_process_importer_bridge.h"
#include "halvek/utility/utility_main.h"
#include "platform/base/command_line.h"
#include "platform/base/logging.h"
#include "platform/base/path_service.h"
#include "platform/base/task_runner.h"
#include "platform/os/channel.h"
#include "platform/os/launch.h"

namespace halvek {
namespace {

using namespace profile_import;

// Texts that importers may ask for, by the ids under which the browser keeps them.
constexpr std::pair<int, const char*> kLocalizedStrings[] = {
    {804, "Imported from Firefox"},
    {802, "Bookmarks Toolbar"},
    {803, "Bookmarks Menu"},
    {5427, "Imported from a bookmarks file"},
    {5428, "Imported from Chrome"},
    {5429, "Other bookmarks"},
    {167, "Imported"},
};

// The switches of ours that the import process heeds.
constexpr const char* kCopiedSwitches[] = {"enable-logging", "log-level", "lang"};

// Whether the group made the list whole: then it is handed on, once.
template <typename Record>
bool Append(std::vector<Record>& collected, std::vector<Record>& group, size_t total) {
  const bool was_whole = collected.size() >= total;
  collected.insert(collected.end(), std::make_move_iterator(group.begin()),
                   std::make_move_iterator(group.end()));
  return !was_whole && collected.size() >= total;
}

}  // namespace

HalvekExternalProcessImporterClient::HalvekExternalProcessImporterClient(
    std::weak_ptr<HalvekExternalProcessImporterHost> host, const SourceProfile& source_profile,
    uint16_t items, std::shared_ptr<HalvekInProcessImporterBridge> bridge)
    : host_(std::move(host)),
      source_profile_(source_profile),
      items_(items),
      bridge_(std::move(bridge)) {}

HalvekExternalProcessImporterClient::~HalvekExternalProcessImporterClient() {
  if (channel_) channel_->Close();
}

void HalvekExternalProcessImporterClient::Start() {
  self_ = shared_from_this();
  const std::optional<std::filesystem::path> executable =
      base::PathService::Get(base::PathKey::kExecutable);
  std::vector<std::string> argv = {executable.value_or("/proc/self/exe").string(), "--type=utility",
                                   std::string("--utility-sub-type=") + kProfileImportSubType,
                                   "--no-sandbox"};
  const base::CommandLine& ours = base::CommandLine::ForCurrentProcess();
  for (const char* name : kCopiedSwitches) {
    if (ours.HasSwitch(name))
      argv.push_back("--" + std::string(name) + "=" + ours.GetSwitchValue(name));
  }
  base::ScopedFd socket = os::LaunchProcessWithChannel(argv);
  if (!socket) {
    LOG(ERROR) << "Could not start the import process";
    // As if it had started and ended at once, but never under the caller's feet.
    base::UiThread().PostTask([weak = weak_from_this()] {
      if (auto client = weak.lock()) client->OnConnectionError();
    });
    return;
  }
  channel_ = std::make_shared<os::Channel>(std::move(socket));

  std::thread([channel = channel_, weak = weak_from_this()] {
    while (std::optional<std::string> payload = channel->Receive(kMaxFrameSize)) {
      Decoded<ProfileImportObserverMessage> decoded = DecodeProfileImportObserverMessage(*payload);
      if (!decoded.message) {
        LOG(ERROR) << decoded.validator << ": " << decoded.error;
        break;
      }
      base::UiThread().PostTask([weak, message = std::move(*decoded.message)]() mutable {
        if (auto client = weak.lock()) client->OnMessage(std::move(message));
      });
    }
    // A rejected message closes the connection.
    channel->Close();
    base::UiThread().PostTask([weak] {
      if (auto client = weak.lock()) client->OnConnectionError();
    });
  }).detach();

  StartImport start{.source_profile = source_profile_, .items = items_};
  for (const auto& [id, text] : kLocalizedStrings)
    start.localized_strings[std::to_string(id)] = text;
  Send(start);
}

void HalvekExternalProcessImporterClient::Cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  Send(CancelImport{});
  Cleanup();
}

void HalvekExternalProcessImporterClient::Send(const ProfileImportMessage& message) {
  if (channel_) channel_->Send(Encode(message));
}

void HalvekExternalProcessImporterClient::Cleanup() {
  if (channel_) channel_->Close();
  // The last reference may be this one: go when the caller is done.
  if (auto self = std::move(self_)) base::UiThread().PostTask([self] {});
}

void HalvekExternalProcessImporterClient::OnConnectionError() {
  if (cancelled_ || !self_) return;
  if (auto* host = host_.lock().get()) {
    host->Cancel();
  } else {
    Cancel();
  }
}

void HalvekExternalProcessImporterClient::OnMessage(ProfileImportObserverMessage message) {
  if (cancelled_ || !self_) return;
  // Anything it calls may end the import and let this go.
  const auto keep_alive = shared_from_this();
  std::visit([this](auto& typed) { Handle(typed); }, message);
}

void HalvekExternalProcessImporterClient::Handle(const OnImportStart&) { bridge_->NotifyStarted(); }

void HalvekExternalProcessImporterClient::Handle(const OnImportFinished& finished) {
  if (!finished.success) LOG(WARNING) << "Import failed.  Error: " << finished.error_msg;
  if (!cancelled_) bridge_->NotifyEnded();
  Cleanup();
}

void HalvekExternalProcessImporterClient::Handle(const OnImportItemStart& start) {
  bridge_->NotifyItemStarted(start.item);
}

void HalvekExternalProcessImporterClient::Handle(const OnImportItemFinished& finished) {
  bridge_->NotifyItemEnded(finished.item);
  Send(ReportImportItemFinished{finished.item});
}

void HalvekExternalProcessImporterClient::Handle(const OnHistoryImportStart& start) {
  total_history_rows_count_ = start.total;
  history_rows_.reserve(std::min<size_t>(start.total, kMaxGroupSize));
}

void HalvekExternalProcessImporterClient::Handle(OnHistoryImportGroup& group) {
  if (Append(history_rows_, group.history_rows_group, total_history_rows_count_))
    bridge_->SetHistoryItems(history_rows_, group.visit_source);
}

void HalvekExternalProcessImporterClient::Handle(const OnHomePageImportReady& ready) {
  bridge_->AddHomePage(ready.home_page);
}

void HalvekExternalProcessImporterClient::Handle(const OnBookmarksImportStart& start) {
  bookmarks_first_folder_name_ = start.first_folder_name;
  total_bookmarks_count_ = start.total;
}

void HalvekExternalProcessImporterClient::Handle(OnBookmarksImportGroup& group) {
  if (Append(bookmarks_, group.bookmarks_group, total_bookmarks_count_))
    bridge_->AddBookmarks(bookmarks_, bookmarks_first_folder_name_);
}

void HalvekExternalProcessImporterClient::Handle(const OnFaviconsImportStart& start) {
  total_favicons_count_ = start.total;
}

void HalvekExternalProcessImporterClient::Handle(OnFaviconsImportGroup& group) {
  if (Append(favicons_, group.favicons_group, total_favicons_count_))
    bridge_->SetFavicons(favicons_);
}

void HalvekExternalProcessImporterClient::Handle(const OnPasswordFormImportReady& ready) {
  bridge_->SetPasswordForm(ready.form);
}

void HalvekExternalProcessImporterClient::Handle(const OnKeywordsImportReady& ready) {
  bridge_->SetKeywords(ready.search_engines, ready.unique_by_host_and_path);
}

void HalvekExternalProcessImporterClient::Handle(
    const OnFirefoxSearchEngineDataReceived& received) {
  bridge_->SetFirefoxSearchEnginesXMLData(received.search_engine_data);
}

void HalvekExternalProcessImporterClient::Handle(const OnAutofillFormDataImportStart& start) {
  total_autofill_form_data_entry_count_ = start.total;
}

void HalvekExternalProcessImporterClient::Handle(OnAutofillFormDataImportGroup& group) {
  if (Append(autofill_form_data_, group.autofill_form_data_entry_group,
             total_autofill_form_data_entry_count_)) {
    bridge_->SetAutofillFormData(autofill_form_data_);
  }
}

void HalvekExternalProcessImporterClient::Handle(const OnCookiesImportStart& start) {
  total_cookies_count_ = start.total;
  cookies_.reserve(std::min<size_t>(start.total, kMaxGroupSize));
}

void HalvekExternalProcessImporterClient::Handle(OnCookiesImportGroup& group) {
  if (Append(cookies_, group.cookies_group, total_cookies_count_)) bridge_->PassCookies(cookies_);
}

void HalvekExternalProcessImporterClient::Handle(const OnIE7PasswordReceived& received) {
  bridge_->SetIE7PasswordInfo(received.importer_password_info);
}

}  // namespace halvek
