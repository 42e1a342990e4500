#include "platform/ui/linux/x11_screen_capturer.h"

#include <xcb/randr.h>

#include "platform/ui/linux/x11.h"

namespace ui::x11 {
namespace {

// Monitors came with this version.
constexpr uint32_t kMajorVersion = 1;
constexpr uint32_t kMinorVersion = 5;

}  // namespace

std::unique_ptr<ScreenCapturer> ScreenCapturer::Create(
    std::unique_ptr<CaptureConnection> connection) {
  xcb_connection_t* const x = connection->get();
  const Owned<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
      x, xcb_randr_query_version(x, kMajorVersion, kMinorVersion), nullptr));
  if (!version || version->major_version < kMajorVersion ||
      (version->major_version == kMajorVersion && version->minor_version < kMinorVersion)) {
    return nullptr;
  }
  return std::unique_ptr<ScreenCapturer>(new ScreenCapturer(std::move(connection)));
}

std::optional<std::vector<DesktopSource>> ScreenCapturer::GetSourceList() {
  const auto monitors = GetMonitors();
  if (!monitors) return std::nullopt;
  std::vector<DesktopSource> sources;
  for (const Monitor& monitor : *monitors) sources.push_back({.id = monitor.id});
  return sources;
}

bool ScreenCapturer::SelectSource(int64_t id) {
  if (!FindMonitor(id)) return false;
  selected_ = id;
  return true;
}

std::optional<DesktopFrame> ScreenCapturer::CaptureFrame() {
  if (!selected_) return std::nullopt;
  const auto bounds = FindMonitor(*selected_);
  if (!bounds) return std::nullopt;
  return connection_->GetImage(connection_->root(), *bounds);
}

std::optional<std::vector<ScreenCapturer::Monitor>> ScreenCapturer::GetMonitors() const {
  xcb_connection_t* const x = connection_->get();
  const Owned<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
      x, xcb_randr_get_monitors(x, connection_->root(), /*get_active=*/true), nullptr));
  if (!reply) return std::nullopt;
  std::vector<Monitor> monitors;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
       xcb_randr_monitor_info_next(&it)) {
    monitors.push_back({it.data->name, {it.data->x, it.data->y, it.data->width, it.data->height}});
  }
  return monitors;
}

std::optional<gfx::Rect> ScreenCapturer::FindMonitor(int64_t id) const {
  const auto monitors = GetMonitors();
  if (!monitors) return std::nullopt;
  for (const Monitor& monitor : *monitors) {
    if (monitor.id == id) return monitor.bounds;
  }
  return std::nullopt;
}

}  // namespace ui::x11
