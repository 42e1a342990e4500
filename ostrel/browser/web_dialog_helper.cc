/*
 * Translates a page's file chooser request into an open or a save dialog, and returns the result
 * through a listener that watches the page. The dialog's callback shares ownership of the
 * listener, which therefore does not depend on the helper's lifetime. A successful open dialog
 * stores its folder in the context's preferences, where the next open dialog finds its starting
 * point; save dialogs neither read nor write it.
 */
#include "ostrel/browser/web_dialog_helper.h"

#include <memory>

#include "chromium_src/chrome/common/pref_names.h"
#include "ostrel/browser/ui/file_dialog.h"
#include "platform/content/web_contents.h"
#include "platform/content/web_contents_observer.h"
#include "platform/net/mime_types.h"
#include "sanvo/browser/browser_context.h"

namespace ostrel {
namespace {

using Mode = content::FileChooserParams::Mode;

// The cast is unchecked, so the page's context has to be a sanvo::BrowserContext.
base::PrefService& PrefsOf(content::WebContents& page) {
  return static_cast<sanvo::BrowserContext&>(page.GetBrowserContext()).prefs();
}

// Passes the user's choice on, while there is a page to take it.
class FileSelectListener : private content::WebContentsObserver {
 public:
  FileSelectListener(content::WebContents& page, content::FileChooserCallback done)
      : WebContentsObserver(&page), done_(std::move(done)) {}

  void OnOpenDialogDone(bool success, const file_dialog::Paths& paths) {
    if (!web_contents()) return;
    if (success) {
      // Success has to come with at least one path. The first one decides: for /a/b/c.txt the
      // folder /a/b is stored, and for a chosen folder /a/b its parent /a.
      PrefsOf(*web_contents()).Set(prefs::kSelectFileLastDirectory, paths.front().parent_path());
    }
    done_(paths);
  }

  void OnSaveDialogDone(bool success, const std::filesystem::path& path) {
    // A cancelled dialog still answers the page, with an empty list.
    if (web_contents()) done_(success ? file_dialog::Paths{path} : file_dialog::Paths());
  }

 private:
  // Releases the callback and what it captured as soon as the page goes, even if the dialog is
  // still open.
  void WebContentsDestroyed() override { done_ = nullptr; }

  content::FileChooserCallback done_;
};

std::vector<file_dialog::Filter> GetFileTypesFromAcceptType(const std::vector<std::string>& types) {
  std::vector<std::string> extensions;
  for (const std::string& type : types) {
    // An entry with a leading dot is an extension, so ".png" gives "png", and a lone "." is
    // ignored. Anything else is looked up as a MIME type, which may add several extensions.
    if (!type.starts_with('.')) {
      std::ranges::move(net::GetExtensionsForMimeType(type), std::back_inserter(extensions));
    } else if (type.size() > 1) {
      extensions.push_back(type.substr(1));
    }
  }
  // With no extension known there is no filter at all, rather than one with an empty list.
  if (extensions.empty()) return {};
  return {{.name = "", .extensions = extensions}};
}

int OpenDialogProperties(Mode mode) {
  using namespace file_dialog;
  if (mode == Mode::kUploadFolder) return kCreateDirectory | kOpenDirectory;
  return kCreateDirectory | kOpenFile | (mode == Mode::kOpenMultiple ? kMultiSelections : 0);
}

}  // namespace

void WebDialogHelper::RunFileChooser(const content::FileChooserParams& params,
                                     content::FileChooserCallback done) {
  file_dialog::DialogSettings settings{.parent_window = window_,
                                       .default_path = params.default_file_name,
                                       .filters = GetFileTypesFromAcceptType(params.accept_types)};
  const auto listener = std::make_shared<FileSelectListener>(page_, std::move(done));
  if (params.mode == Mode::kSave) {
    return file_dialog::ShowSaveDialog(
        settings, std::bind_front(&FileSelectListener::OnSaveDialogDone, listener));
  }

  settings.default_path =
      PrefsOf(page_).Get<std::string>(prefs::kSelectFileLastDirectory) / params.default_file_name;
  settings.properties = OpenDialogProperties(params.mode);
  file_dialog::ShowOpenDialog(settings,
                              std::bind_front(&FileSelectListener::OnOpenDialogDone, listener));
}

}  // namespace ostrel
