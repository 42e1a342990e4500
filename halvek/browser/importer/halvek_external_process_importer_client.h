#pragma once

#include <memory>
#include <string>
#include <vector>

#include "halvek/common/importer/profile_import.h"

namespace os {
class Channel;
}

namespace halvek {

class HalvekExternalProcessImporterHost;
class HalvekInProcessImporterBridge;

// Starts the import process, sends it the start message, and hands what it sends back to the
// bridge: lists once they are whole. A message that does not decode, like a process that ends
// early, cancels the import. Keeps itself alive from its start to its end, on the UI thread.
class HalvekExternalProcessImporterClient
    : public std::enable_shared_from_this<HalvekExternalProcessImporterClient> {
 public:
  HalvekExternalProcessImporterClient(std::weak_ptr<HalvekExternalProcessImporterHost> host,
                                      const SourceProfile& source_profile, uint16_t items,
                                      std::shared_ptr<HalvekInProcessImporterBridge> bridge);
  ~HalvekExternalProcessImporterClient();

  void Start();
  // Tells the process to stop, and closes the connection. Nothing is handed on after this.
  void Cancel();

 private:
  void OnMessage(profile_import::ProfileImportObserverMessage message);
  void OnConnectionError();
  void Cleanup();
  void Send(const profile_import::ProfileImportMessage& message);

  void Handle(const profile_import::OnImportStart&);
  void Handle(const profile_import::OnImportFinished& finished);
  void Handle(const profile_import::OnImportItemStart& start);
  void Handle(const profile_import::OnImportItemFinished& finished);
  void Handle(const profile_import::OnHistoryImportStart& start);
  void Handle(profile_import::OnHistoryImportGroup& group);
  void Handle(const profile_import::OnHomePageImportReady& ready);
  void Handle(const profile_import::OnBookmarksImportStart& start);
  void Handle(profile_import::OnBookmarksImportGroup& group);
  void Handle(const profile_import::OnFaviconsImportStart& start);
  void Handle(profile_import::OnFaviconsImportGroup& group);
  void Handle(const profile_import::OnPasswordFormImportReady& ready);
  void Handle(const profile_import::OnKeywordsImportReady& ready);
  void Handle(const profile_import::OnFirefoxSearchEngineDataReceived& received);
  void Handle(const profile_import::OnAutofillFormDataImportStart& start);
  void Handle(profile_import::OnAutofillFormDataImportGroup& group);
  void Handle(const profile_import::OnCookiesImportStart& start);
  void Handle(profile_import::OnCookiesImportGroup& group);
  void Handle(const profile_import::OnIE7PasswordReceived& received);

  const std::weak_ptr<HalvekExternalProcessImporterHost> host_;
  const SourceProfile source_profile_;
  const uint16_t items_;
  const std::shared_ptr<HalvekInProcessImporterBridge> bridge_;
  std::shared_ptr<os::Channel> channel_;
  // Between the start and the end.
  std::shared_ptr<HalvekExternalProcessImporterClient> self_;
  bool cancelled_ = false;

  size_t total_history_rows_count_ = 0;
  std::vector<ImportedHistoryRow> history_rows_;
  size_t total_bookmarks_count_ = 0;
  std::string bookmarks_first_folder_name_;
  std::vector<ImportedBookmark> bookmarks_;
  size_t total_favicons_count_ = 0;
  std::vector<ImportedFavicon> favicons_;
  size_t total_autofill_form_data_entry_count_ = 0;
  std::vector<ImportedAutofillEntry> autofill_form_data_;
  size_t total_cookies_count_ = 0;
  std::vector<ImportedCookie> cookies_;
};

}  // namespace halvek
