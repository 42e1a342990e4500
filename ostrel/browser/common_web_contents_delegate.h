#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/base/lifetime.h"
#include "platform/content/web_contents_delegate.h"
#include "sanvo/browser/devtools/devtools_file_system_indexer.h"
#include "sanvo/browser/devtools/inspectable_web_contents.h"

namespace base {
class PrefService;
}

namespace content {
class WebContents;
}

namespace ostrel {

class NativeWindow;

// The part of a page's delegate that needs no script: its owner window, HTML full screen, the
// keys that the page leaves, and the files and folders that its DevTools work with.
class CommonWebContentsDelegate : public content::WebContentsDelegate,
                                  public sanvo::InspectableWebContentsDelegate {
 public:
  CommonWebContentsDelegate();
  ~CommonWebContentsDelegate() override;

  // A page that is a tab joins the tab strip of a window that scripts know.
  virtual void SetOwnerWindow(NativeWindow& window);
  // Null until a window adopts the page, and once that has closed.
  NativeWindow* owner_window() const;

  // Null unless this is the page's delegate.
  content::WebContents* GetWebContents() const { return managed_web_contents_; }

  // The folders that DevTools shows, kept in the context's preferences. In
  // common_web_contents_delegate_devtools.cc, as the rest of DevTools' files.
  void AddDevToolsFileSystem(const std::filesystem::path& path);
  void RemoveDevToolsFileSystem(const std::filesystem::path& path);

 protected:
  // The page's DevTools, where the answers go; null while it has had none.
  virtual sanvo::InspectableWebContents* GetManagedInspectable() = 0;

  // sanvo::InspectableWebContentsDelegate:
  void DevToolsSaveToFile(const std::string& url, const std::string& content,
                          bool save_as) override;
  void DevToolsAppendToFile(const std::string& url, const std::string& content) override;
  void DevToolsRequestFileSystems() override;
  void DevToolsAddFileSystem(const std::filesystem::path& path) override;
  void DevToolsRemoveFileSystem(const std::filesystem::path& path) override;
  void DevToolsIndexPath(int request_id, const std::string& file_system_path) override;
  void DevToolsStopIndexing(int request_id) override;
  void DevToolsSearchInPath(int request_id, const std::string& file_system_path,
                            const std::string& query) override;

  void InitWithWebContents(content::WebContents& page);
  void ResetManagedWebContents();

  // content::WebContentsDelegate:
  void HandleKeyboardEvent(const ui::KeyEvent& event) override;
  content::JavaScriptDialogManager* GetJavaScriptDialogManager() override;
  void RunFileChooser(const content::FileChooserParams& params,
                      content::FileChooserCallback done) override;
  void RequestMediaAccessPermission(const GURL& origin, PermissionCallback done) override;
  void RequestToLockMouse(PermissionCallback done) override;
  void RequestFullscreenPermission(PermissionCallback done) override;
  void EnterFullscreenModeForTab() override;
  void ExitFullscreenModeForTab() override;
  bool IsFullscreenForTabOrPending() const override { return html_fullscreen_; }

 private:
  void SetHtmlApiFullscreen(bool enter);

  void CallDevToolsFunction(const std::string& name, const base::Value* arg1 = nullptr,
                            const base::Value* arg2 = nullptr, const base::Value* arg3 = nullptr);
  base::PrefService* prefs() const;
  bool IsDevToolsFileSystem(const std::string& path) const;
  void SaveDevToolsFile(const std::string& url, const std::filesystem::path& path,
                        std::string content);

  content::WebContents* managed_web_contents_ = nullptr;
  std::weak_ptr<NativeWindow> owner_window_;
  bool html_fullscreen_ = false;
  // The window was in full screen before the page asked, and stays so afterwards.
  bool native_fullscreen_ = false;

  sanvo::DevToolsFileSystemIndexer devtools_file_system_indexer_;
  // The file that each URL that DevTools saved went to.
  std::map<std::string, std::filesystem::path> saved_files_;
  std::map<int, std::shared_ptr<sanvo::DevToolsFileSystemIndexer::FileSystemIndexingJob>>
      devtools_indexing_jobs_;
  base::Lifetime devtools_lifetime_;
};

}  // namespace ostrel
