#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/values.h"
#include "platform/content/page_options.h"

namespace content {
class WebContents;
}

// Prints one page to PDF for scripts. Each request is known by the "requestID" of its settings;
// the engine's answers come in the order of the requests.
class PrintPreviewMessageHandler {
 public:
  static constexpr std::string_view kUserDataKey = "PrintPreviewMessageHandler";
  // The document, or nothing when the page printed none.
  using PreviewCallback = std::function<void(std::optional<std::string> pdf)>;

  static PrintPreviewMessageHandler& For(content::WebContents& page);

  explicit PrintPreviewMessageHandler(content::WebContents& page) : page_(page) {}

  // A request whose id is waiting already takes its place: the earlier callback never runs, and
  // the earlier print answers this one.
  void HandleGetPreview(const base::Value& settings, PreviewCallback callback);

  // What the engine is asked for; unknown keys are left alone.
  static content::PdfSettings ReadSettings(const base::Value& settings);

 private:
  using Pending = std::map<int, PreviewCallback>;

  // Also once the handler has gone with its page, whose end answers every print.
  static void RunPreviewCallback(Pending& pending, int request_id, std::optional<std::string> pdf);

  content::WebContents& page_;
  const std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};
