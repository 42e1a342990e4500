#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/values.h"
#include "platform/content/extension_contexts.h"

namespace extensions {

// Answers the calls of extensions' script contexts and carries their messages and events.
class ExtensionMessageService : public content::ExtensionContextsDelegate {
 public:
  // The one service, which hears every context from then on.
  static ExtensionMessageService& Get();

  // Tells every context of the extension in the base context of `context`: its pages, and with
  // `content_scripts_too` its content scripts.
  void DispatchEvent(content::BrowserContext& context, std::string_view extension_id,
                     std::string_view name, const base::Value& args, bool content_scripts_too);

  // content::ExtensionContextsDelegate:
  bool IsEnabledExtension(content::BrowserContext& context, std::string_view id) override;
  void MessageReceived(const std::shared_ptr<content::ExtensionContext>& context,
                       base::Value message) override;
  void ContextGone(content::ExtensionContext& context) override;

 private:
  // A message that waits for the first of its receivers to answer.
  struct PendingMessage {
    std::weak_ptr<content::ExtensionContext> sender;
    int call_id = 0;
    std::vector<content::ExtensionContext*> waiting;
    bool heard = false;
  };

  // A channel that runtime.connect opens to the extension's pages.
  struct Port {
    content::ExtensionContext* opener = nullptr;
    std::vector<content::ExtensionContext*> receivers;
    bool carried = false;
  };

  void Greet(content::ExtensionContext& context);
  void Connect(const std::shared_ptr<content::ExtensionContext>& opener, const std::string& port_id,
               const std::string& name);
  void PortMessage(content::ExtensionContext& context, const std::string& port_id,
                   const base::Value& message);
  void PortDisconnect(content::ExtensionContext& context, const std::string& port_id);
  void Call(const std::shared_ptr<content::ExtensionContext>& context, int call_id,
            const std::string& name, const base::Value& args);
  void SendMessage(const std::shared_ptr<content::ExtensionContext>& sender, int call_id,
                   const base::Value& message);
  void Reply(content::ExtensionContext& context, const base::Value& reply);
  void FinishMessage(int reply_id, const base::Value* result);
  void CallManagement(content::ExtensionContext& context, int call_id, const std::string& name,
                      const base::Value& args);
  void SendToApplication(content::ExtensionContext& context, int call_id, const base::Value& args);
  void CallStorage(const std::shared_ptr<content::ExtensionContext>& context, int call_id,
                   const std::string& name, const base::Value& args);
  static void Answer(content::ExtensionContext& context, int call_id, base::Value result,
                     std::string_view error = {});

  std::vector<std::shared_ptr<content::ExtensionContext>> contexts_;
  std::map<int, PendingMessage> pending_;
  std::map<std::string, Port, std::less<>> ports_;
  int last_reply_id_ = 0;
};

// What a receiver learns of who sent a message.
base::Value DescribeSender(const content::ExtensionContext& context);

}  // namespace extensions
