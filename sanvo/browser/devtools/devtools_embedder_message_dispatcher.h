#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/values.h"
#include "platform/ui/geometry.h"

namespace sanvo {

// Turns the DevTools front end's messages to its embedder into calls of a Delegate.
class DevToolsEmbedderMessageDispatcher {
 public:
  // Answers the message; null for an answer without a value.
  using DispatchCallback = std::function<void(const base::Value* answer)>;

  class Delegate {
   public:
    virtual ~Delegate() = default;

    virtual void ActivateWindow() = 0;
    virtual void CloseWindow() = 0;
    virtual void LoadCompleted() = 0;
    virtual void SetInspectedPageBounds(const gfx::Rect& rect) = 0;
    virtual void InspectElementCompleted() = 0;
    virtual void InspectedURLChanged(const std::string& url) = 0;
    virtual void SetIsDocked(const DispatchCallback& callback, bool is_docked) = 0;
    virtual void OpenInNewTab(const std::string& url) = 0;
    virtual void SaveToFile(const std::string& url, const std::string& content, bool save_as) = 0;
    virtual void AppendToFile(const std::string& url, const std::string& content) = 0;
    virtual void RequestFileSystems() = 0;
    virtual void AddFileSystem(const std::string& file_system_path) = 0;
    virtual void RemoveFileSystem(const std::string& file_system_path) = 0;
    virtual void UpgradeDraggedFileSystemPermissions(const std::string& file_system_url) = 0;
    virtual void IndexPath(int request_id, const std::string& file_system_path) = 0;
    virtual void StopIndexing(int request_id) = 0;
    virtual void LoadNetworkResource(const DispatchCallback& callback, const std::string& url,
                                     const std::string& headers, int stream_id) = 0;
    virtual void SearchInPath(int request_id, const std::string& file_system_path,
                              const std::string& query) = 0;
    virtual void SetWhitelistedShortcuts(const std::string& message) = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void ResetZoom() = 0;
    virtual void SetDevicesUpdatesEnabled(bool enabled) = 0;
    virtual void DispatchProtocolMessageFromDevToolsFrontend(const std::string& message) = 0;
    virtual void RecordActionUMA(const std::string& name, int action) = 0;
    virtual void SendJsonRequest(const DispatchCallback& callback, const std::string& browser_id,
                                 const std::string& url) = 0;
    virtual void GetPreferences(const DispatchCallback& callback) = 0;
    virtual void SetPreference(const std::string& name, const std::string& value) = 0;
    virtual void RemovePreference(const std::string& name) = 0;
    virtual void ClearPreferences() = 0;
  };

  // The dispatcher does not own `delegate`.
  static std::unique_ptr<DevToolsEmbedderMessageDispatcher> CreateForDevToolsFrontend(
      Delegate& delegate);

  virtual ~DevToolsEmbedderMessageDispatcher() = default;

  // False, and nothing called, for an unknown method or parameters that do not fit it: as many as
  // it takes, each of its type, where an integer is never a fraction.
  virtual bool Dispatch(const DispatchCallback& callback, std::string_view method,
                        const base::ListValue& params) = 0;
};

// One message of the front end to its embedder, as it came: {"id", "method", "params"}.
struct EmbedderMessage {
  int id = 0;  // 0 when the front end wants no answer.
  std::string method;
  base::ListValue params;
};

// Nothing unless the text is a dictionary with a string "method" and, if any, a list "params".
std::optional<EmbedderMessage> ParseEmbedderMessage(std::string_view text);

}  // namespace sanvo
