/*
 * Turns a script's print settings into the engine's, and brings the finished PDF back to the
 * callback that asked for it. HandleGetPreview files the callback under its request id before it
 * starts the print, and RunPreviewCallback takes it out when the answer comes. The answer holds
 * its own share of the waiting callbacks and no pointer to the handler, so it may arrive after the
 * handler has gone.
 */
#include "chromium_src/chrome/browser/printing/print_preview_message_handler.h"

#include <algorithm>
#include <memory>

#include "platform/content/web_contents.h"

namespace {

// The engine's margin kinds.
enum MarginsType { kDefaultMargins = 0, kNoMargins = 1, kPrintableAreaMargins = 2 };

// An inch is 25400 microns, and a sixth of it about 4233, rounded down here.
constexpr int kMinimumMarginMicrons = 4230;  // 1/6 inch.

}  // namespace

PrintPreviewMessageHandler& PrintPreviewMessageHandler::For(content::WebContents& page) {
  if (auto* const handler = page.GetUserData<PrintPreviewMessageHandler>()) return *handler;
  return page.SetUserData(std::make_unique<PrintPreviewMessageHandler>(page));
}

void PrintPreviewMessageHandler::HandleGetPreview(const base::Value& settings,
                                                  PreviewCallback callback) {
  // Settings without an id share the id 0.
  const int request_id = base::Find<int>(settings, "requestID").value_or(0);
  (*pending_)[request_id] = std::move(callback);
  page_.PrintToPdf(ReadSettings(settings),
                   [pending = pending_, request_id](std::optional<std::string> pdf) {
                     RunPreviewCallback(*pending, request_id, std::move(pdf));
                   });
}

content::PdfSettings PrintPreviewMessageHandler::ReadSettings(const base::Value& settings) {
  content::PdfSettings pdf;
  pdf.landscape = base::Find<bool>(settings, "landscape").value_or(false);

  const base::Value& media = base::At(settings, "mediaSize");
  const auto width = base::Find<int>(media, "width_microns");
  const auto height = base::Find<int>(media, "height_microns");
  // An empty optional compares less than any number, so a missing side fails the first tests and
  // is never dereferenced. Unless both sides are within 1 to 10,000,000 microns (10 m), the
  // default page size stays.
  if (width > 0 && height > 0 && *width <= 10'000'000 && *height <= 10'000'000)
    pdf.page_size_microns = {*width, *height};

  // Any other kind keeps the margins that PdfSettings starts with.
  switch (base::Find<int>(settings, "marginsType").value_or(kDefaultMargins)) {
    case kNoMargins:
      std::ranges::fill(pdf.margins_microns, 0);
      break;
    case kPrintableAreaMargins:
      std::ranges::fill(pdf.margins_microns, kMinimumMarginMicrons);
      break;
    default:
      break;
  }

  // Pages count from 1 here; a range that ends before it starts, or below page 1, is dropped.
  if (const auto* ranges = base::At(settings, "pageRange").get_ptr<const base::ListValue*>()) {
    for (const base::Value& range : *ranges) {
      const auto from = base::Find<int>(range, "from");
      const auto to = base::Find<int>(range, "to");
      // A missing `from` fails the first test and a missing `to` the second. From 2 to 4 is kept;
      // from 3 to 1 is not.
      if (from >= 1 && to >= from) pdf.page_ranges.emplace_back(*from, *to);
    }
  }
  return pdf;
}

void PrintPreviewMessageHandler::RunPreviewCallback(Pending& pending, int request_id,
                                                    std::optional<std::string> pdf) {
  const auto found = pending.find(request_id);
  // Answered already, for a request whose id came again.
  if (found == pending.end()) return;
  // Taken out before it runs, so that a callback may ask for a new preview under the same id
  // without losing that entry.
  const PreviewCallback callback = std::move(found->second);
  pending.erase(found);
  callback(std::move(pdf));
}
