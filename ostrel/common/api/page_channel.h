#pragma once

#include <string_view>

#include "ostrel/common/api/api_messages.h"
#include "platform/base/observer_list.h"
#include "platform/content/script_context.h"

namespace ostrel {

// Joins the wrapper of one page to those of its script contexts that may exchange messages.
class PageChannel {
 public:
  static constexpr std::string_view kUserDataKey = "PageChannel";

  using Reply = content::ScriptContext::Delegate::Reply;

  class Host {
   public:
    // `reply` is null unless the page waits.
    virtual void OnRendererMessage(const std::string& channel, const base::ListValue& arguments,
                                   Reply reply) = 0;
    virtual void OnRendererMessageShared(const std::string& channel, const base::Value& value) = 0;
    // What the browser itself tells of the page, which no page can send.
    virtual void OnBrowserReport(const std::string& channel, const base::ListValue& arguments) = 0;

   protected:
    ~Host() = default;
  };

  static PageChannel& From(content::WebContents& page);

  // Null while the page has no wrapper.
  Host* host() const { return host_; }
  void SetHost(Host* host) { host_ = host; }

  void AddContext(content::ScriptContext& context) { contexts_.AddObserver(&context); }
  void RemoveContext(content::ScriptContext& context) { contexts_.RemoveObserver(&context); }

  template <typename Message>
  void Send(Message message) const {
    if (!contexts_.empty())
      contexts_.Notify(&content::ScriptContext::PostMessage, WriteMessage(std::move(message)));
  }

 private:
  Host* host_ = nullptr;
  base::ObserverList<content::ScriptContext> contexts_;
};

}  // namespace ostrel
