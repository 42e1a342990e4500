#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/gurl.h"
#include "platform/base/values.h"

namespace content {

class WebContents;

// The JavaScript world of one privileged document, as the browser process sees it. Web pages have
// none. Everything it tells comes from the engine, nothing from the page.
class ScriptContext {
 public:
  // What the embedder keeps for one context, and the receiving end of its bridge. It is destroyed
  // when the context goes, though never during one of these calls.
  class Delegate {
   public:
    // Lets the waiting page go on; false when it is gone or has its answer. Dropping the last copy
    // answers with an empty text.
    using Reply = std::function<bool(std::string)>;

    virtual ~Delegate() = default;

    // An expression for a function, which is called before any script of the page. It is given
    // `{send(message), sendSync(message)}`, and returns the function that receives what is posted.
    virtual std::string GetStartScript() = 0;

    // Messages are JSON data, and arrive in the order they were sent. `reply` is null unless the
    // page waits.
    virtual void OnMessage(base::Value message, Reply reply) = 0;
  };

  virtual WebContents& GetWebContents() const = 0;
  virtual GURL GetOrigin() const = 0;

  virtual void PostMessage(const base::Value& message) = 0;
  virtual void ExecuteScriptWithUserGesture(std::string_view code) = 0;

 protected:
  ~ScriptContext() = default;
};

}  // namespace content
