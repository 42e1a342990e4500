#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/base/observer_list.h"
#include "platform/base/values.h"
#include "platform/content/form_watcher.h"

namespace content {

class DevToolsTarget;
class EnginePage;

// The FormWatcher of one page: which documents have the forms world, and in which target.
class EngineFormWatcher final : public FormWatcher {
 public:
  static constexpr std::string_view kUserDataKey = "EngineFormWatcher";

  static EngineFormWatcher& For(EnginePage& page);

  // From the target whose script context was created or has gone.
  void DocumentCreated(DevToolsTarget& target, const std::string& id, const std::string& frame_id);
  void DocumentDestroyed(const std::string& id);
  // What the world of that document sent.
  void Reported(const std::string& id, const base::Value& message);

  // FormWatcher:
  void AddObserver(FormObserver* observer) override { observers_.AddObserver(observer); }
  void RemoveObserver(FormObserver* observer) override { observers_.RemoveObserver(observer); }
  bool HasDocument(const std::string& id) const override { return documents_.contains(id); }
  void FillLogin(const std::string& document_id, const GURL& origin,
                 const PasswordFormFields& fields, const std::string& username,
                 const std::string& password) override;
  void FillFields(const std::string& document_id,
                  const std::vector<std::pair<int, std::string>>& values) override;

 private:
  struct Document {
    std::weak_ptr<DevToolsTarget> target;
    std::string frame_id;
  };

  void Evaluate(const std::string& document_id, std::string_view function, base::Value arguments);

  std::map<std::string, Document> documents_;
  base::ObserverList<FormObserver> observers_;
};

}  // namespace content
