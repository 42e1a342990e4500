#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/lifetime.h"
#include "platform/base/prefs/pref_registry.h"
#include "platform/base/values.h"
#include "platform/content/devtools_frontend_host.h"
#include "platform/content/web_contents_observer.h"
#include "sanvo/browser/devtools/devtools_embedder_message_dispatcher.h"

namespace content {
class WebContents;
}

namespace base {
class PrefService;
}

namespace sanvo {

// What the front end asks of the embedder beyond showing itself. Each answer goes back through
// CallClientFunction.
class InspectableWebContentsDelegate {
 public:
  virtual ~InspectableWebContentsDelegate() = default;
  virtual void DevToolsReloadPage() {}
  virtual void DevToolsSaveToFile(const std::string& url, const std::string& content,
                                  bool save_as) {}
  virtual void DevToolsAppendToFile(const std::string& url, const std::string& content) {}
  virtual void DevToolsRequestFileSystems() {}
  virtual void DevToolsAddFileSystem(const std::filesystem::path& path) {}
  virtual void DevToolsRemoveFileSystem(const std::filesystem::path& path) {}
  virtual void DevToolsIndexPath(int request_id, const std::string& file_system_path) {}
  virtual void DevToolsStopIndexing(int request_id) {}
  virtual void DevToolsSearchInPath(int request_id, const std::string& file_system_path,
                                    const std::string& query) {}
};

// Hears of the DevTools view.
class InspectableWebContentsViewDelegate {
 public:
  virtual ~InspectableWebContentsViewDelegate() = default;
  virtual void DevToolsFocused() {}
  virtual void DevToolsOpened() {}
  virtual void DevToolsClosed() {}
};

// Where the inspected page lies while DevTools is docked around it.
struct DevToolsContentsResizingStrategy {
  DevToolsContentsResizingStrategy() = default;
  explicit DevToolsContentsResizingStrategy(const gfx::Rect& bounds)
      : bounds(bounds),
        hide_inspected_contents((bounds.width == 0 || bounds.height == 0) && bounds.x == 0 &&
                                bounds.y == 0) {}
  bool operator==(const DevToolsContentsResizingStrategy&) const = default;

  gfx::Rect bounds;
  bool hide_inspected_contents = false;
};

// One page and the engine's DevTools for it, docked in the page's view or in a window of its own,
// with the front end's settings and the window's bounds kept in the context's preferences.
class InspectableWebContents final : private DevToolsEmbedderMessageDispatcher::Delegate,
                                     private content::WebContentsObserver {
 public:
  static void RegisterPrefs(base::PrefRegistry& registry);

  // The page must outlive this.
  explicit InspectableWebContents(content::WebContents& inspected);
  ~InspectableWebContents() override;

  content::WebContents& GetWebContents() const { return inspected_; }
  // Null while DevTools is closed.
  content::WebContents* GetDevToolsWebContents() const { return devtools_; }

  void SetDelegate(InspectableWebContentsDelegate* delegate) { delegate_ = delegate; }
  void SetViewDelegate(InspectableWebContentsViewDelegate* delegate) { view_delegate_ = delegate; }

  // "detach" opens the next DevTools in a window; any other state docks, and is kept for the
  // front end's settings.
  void SetDockState(const std::string& state);
  void ShowDevTools();
  void CloseDevTools();
  bool IsDevToolsViewShowing() const { return devtools_ && is_showing_; }
  // Shows the element at the point of the page's view in DevTools, once they have loaded.
  void InspectElement(const gfx::Point& point);
  bool IsDevToolsFocused() const;

  // Runs `name(arguments...)` in the front end; the arguments after a null one are dropped.
  void CallClientFunction(const std::string& name, const base::Value* arg1 = nullptr,
                          const base::Value* arg2 = nullptr, const base::Value* arg3 = nullptr);

 private:
  using DispatchCallback = DevToolsEmbedderMessageDispatcher::DispatchCallback;

  void HandleMessageFromDevToolsFrontend(const std::string& text);
  void ShowView();
  gfx::Rect GetDevToolsBounds() const;
  void SaveDevToolsBounds();
  base::PrefService* prefs() const;
  base::Value GetFrontendPreferences() const;
  void SetFrontendPreferences(base::Value preferences);

  // DevToolsEmbedderMessageDispatcher::Delegate:
  void ActivateWindow() override;
  void CloseWindow() override;
  void LoadCompleted() override;
  void SetInspectedPageBounds(const gfx::Rect& rect) override;
  void InspectElementCompleted() override {}
  void InspectedURLChanged(const std::string& url) override;
  void SetIsDocked(const DispatchCallback& callback, bool is_docked) override;
  void OpenInNewTab(const std::string& url) override {}
  void SaveToFile(const std::string& url, const std::string& content, bool save_as) override;
  void AppendToFile(const std::string& url, const std::string& content) override;
  void RequestFileSystems() override;
  void AddFileSystem(const std::string& file_system_path) override;
  void RemoveFileSystem(const std::string& file_system_path) override;
  void UpgradeDraggedFileSystemPermissions(const std::string& file_system_url) override {}
  void IndexPath(int request_id, const std::string& file_system_path) override;
  void StopIndexing(int request_id) override;
  void LoadNetworkResource(const DispatchCallback& callback, const std::string& url,
                           const std::string& headers, int stream_id) override;
  void SearchInPath(int request_id, const std::string& file_system_path,
                    const std::string& query) override;
  void SetWhitelistedShortcuts(const std::string& message) override {}
  void ZoomIn() override;
  void ZoomOut() override;
  void ResetZoom() override;
  void SetDevicesUpdatesEnabled(bool enabled) override {}
  void DispatchProtocolMessageFromDevToolsFrontend(const std::string& message) override;
  void RecordActionUMA(const std::string& name, int action) override {}
  void SendJsonRequest(const DispatchCallback& callback, const std::string& browser_id,
                       const std::string& url) override;
  void GetPreferences(const DispatchCallback& callback) override;
  void SetPreference(const std::string& name, const std::string& value) override;
  void RemovePreference(const std::string& name) override;
  void ClearPreferences() override;

  // content::WebContentsObserver, of the front end's page:
  void OnWebContentsFocused() override;
  void WebContentsDestroyed() override;

  content::WebContents& inspected_;
  content::WebContents* devtools_ = nullptr;
  std::unique_ptr<content::DevToolsFrontendHost> frontend_host_;
  std::unique_ptr<DevToolsEmbedderMessageDispatcher> dispatcher_;
  InspectableWebContentsDelegate* delegate_ = nullptr;
  InspectableWebContentsViewDelegate* view_delegate_ = nullptr;
  DevToolsContentsResizingStrategy strategy_;
  bool frontend_loaded_ = false;
  bool is_showing_ = false;
  bool is_docked_ = true;
  bool can_dock_ = true;
  std::string dock_state_;
  std::optional<gfx::Point> element_to_inspect_;
  base::Lifetime lifetime_;
};

}  // namespace sanvo
