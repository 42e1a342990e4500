#include "ostrel/renderer/web_frame_bindings.h"

#include <algorithm>

#include "platform/content/web_contents.h"

namespace ostrel {
namespace {

struct Limits {
  double minimum;
  double maximum;

  double Clamp(double value) const { return std::clamp(value, minimum, maximum); }
};

// They belong to the page, whichever frame set them.
struct ZoomLimits : Limits {
  static constexpr std::string_view kUserDataKey = "ZoomLimits";
};

std::optional<Limits> ReadLimits(const base::ListValue& arguments) {
  if (arguments.size() != 2) return std::nullopt;
  const auto minimum = base::As<int>(arguments[0]);
  const auto maximum = base::As<int>(arguments[1]);
  if (!minimum || !maximum || *minimum > *maximum) return std::nullopt;
  return Limits{double(*minimum), double(*maximum)};
}

void Zoom(content::WebContents& page, double level) {
  const ZoomLimits* const limits = page.GetUserData<ZoomLimits>();
  page.SetZoomLevel(limits ? limits->Clamp(level) : level);
}

}  // namespace

base::Value WebFrameBindings::Call(std::string_view route, const base::ListValue& arguments) {
  if (route == "executeJavaScript") context_.ExecuteScriptWithUserGesture(FirstAsString(arguments));
  if (route == "setZoomLevel") SetZoomLevel(arguments);
  if (route == "setZoomLevelLimits") SetZoomLevelLimits(arguments);
  if (route == "setPageScaleLimits") SetPageScaleLimits(arguments);
  return nullptr;
}

void WebFrameBindings::SetZoomLevel(const base::ListValue& arguments) {
  if (arguments.size() != 1) return;
  if (const auto level = base::As<int>(arguments[0])) Zoom(context_.GetWebContents(), *level);
}

void WebFrameBindings::SetZoomLevelLimits(const base::ListValue& arguments) {
  const std::optional<Limits> levels = ReadLimits(arguments);
  if (!levels) return;
  content::WebContents& page = context_.GetWebContents();
  page.SetUserData(std::make_unique<ZoomLimits>(*levels));
  Zoom(page, page.GetZoomLevel());
}

// The user has no way to change the scale, so it is as near to 1 as the limits allow.
void WebFrameBindings::SetPageScaleLimits(const base::ListValue& arguments) {
  const std::optional<Limits> scales = ReadLimits(arguments);
  if (scales && scales->maximum >= 1)
    context_.GetWebContents().SetPageScaleFactor(scales->Clamp(1));
}

}  // namespace ostrel
