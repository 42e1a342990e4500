#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/gurl.h"
#include "platform/base/values.h"

namespace content {

class BrowserContext;
class WebContents;

// One script context of an extension: the main world of one of its own documents, or its world
// in a document that its content scripts run in. Which extension it is the engine says, by the
// context's origin or the name of its world, never the messages.
class ExtensionContext {
 public:
  enum class Kind { kExtensionPage, kContentScript };

  virtual ~ExtensionContext() = default;

  virtual Kind kind() const = 0;
  virtual const std::string& extension_id() const = 0;
  virtual WebContents& page() const = 0;
  virtual const std::string& frame_id() const = 0;
  virtual bool is_main_frame() const = 0;
  // Unique among the frames of the process; -1 once the frame has gone.
  virtual int frame_number() const = 0;
  // The document's.
  virtual GURL url() const = 0;

  // Hands the message to the context's script; nothing once the context has gone.
  virtual void Send(const base::Value& message) = 0;
};

// Hears what extensions' contexts say, on the UI thread.
class ExtensionContextsDelegate {
 public:
  virtual ~ExtensionContextsDelegate() = default;

  // Whether `id` is an enabled extension of the context; nobody else's contexts are heard.
  virtual bool IsEnabledExtension(BrowserContext& context, std::string_view id) = 0;
  // The context's first message comes with it. The context lasts until ContextGone.
  virtual void MessageReceived(const std::shared_ptr<ExtensionContext>& context,
                               base::Value message) = 0;
  virtual void ContextGone(ExtensionContext& context) = 0;
};

// The delegate must outlive every page.
void SetExtensionContextsDelegate(ExtensionContextsDelegate* delegate);

// What scripts of extensions call to send a message, a function taking JSON text. The script that
// starts a context takes it off the global object before anything else can.
inline constexpr char kExtensionBindingName[] = "__halvekExtensionPost";
// What the embedder's script defines to take messages, as JSON values.
inline constexpr char kExtensionReceiverName[] = "__halvekExtensionReceive";

}  // namespace content
