#pragma once

#include <QMetaObject>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/task_runner.h"
#include "platform/base/timer.h"
#include "platform/content/qt/devtools/devtools_session.h"
#include "platform/content/qt/storage/operation_queue.h"

namespace content {

class EngineProfile;

// Keeps the lasting cookies of a profile on disk, sealed with the user data's key. The engine
// holds its cookies in memory only, since it would write their values in clear: this puts them
// back before the profile's first page, and writes them out a little after they change, when
// flushed, and at quit. Session cookies stay in memory.
class CookieMirror {
 public:
  CookieMirror(EngineProfile& profile, OperationQueue& queue);
  ~CookieMirror();

  // Restores the file's cookies through `session` before anything else may use the network.
  void Restore(std::function<DevToolsSession&()> session, base::Task done);
  // Writes what the engine now holds, then runs `done`.
  void Save(base::Task done);

  bool has_unsaved_changes() const { return has_unsaved_changes_; }

 private:
  struct File;

  // Of what the engine answered.
  void Write(const DevToolsSession::Reply& reply, const OperationQueue::Turn& turn,
             base::Task done);
  void Changed();
  DevToolsSession* FindPageSession() const;

  EngineProfile& profile_;
  OperationQueue& queue_;
  // Used on the file thread only.
  std::shared_ptr<File> file_;
  std::vector<QMetaObject::Connection> connections_;
  base::OneShotTimer save_timer_;
  bool has_unsaved_changes_ = false;
  base::Lifetime lifetime_;
};

}  // namespace content
