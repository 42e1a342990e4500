#include <algorithm>
#include <limits>

#include "ostrel/browser/native_window_views.h"
#include "ostrel/browser/window_options.h"
#include "platform/ui/screen.h"

namespace ostrel {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
// Any maximum lifts the limit that the desktop's size otherwise sets.
constexpr gfx::Size kLargerThanScreen = {kMaxInt / 10, kMaxInt / 10};

gfx::Rect RectOf(gfx::Size size) { return {0, 0, size.width, size.height}; }

// A dimension that is unbounded stays so, and no other becomes so.
gfx::Size InsetLimit(gfx::Size limit, const gfx::Insets& insets) {
  const gfx::Rect inset = gfx::Inset(RectOf(limit), insets);
  return {limit.width == 0 ? 0 : std::max(inset.width, 1),
          limit.height == 0 ? 0 : std::max(inset.height, 1)};
}

ui::SizeConstraints Inset(const ui::SizeConstraints& constraints, const gfx::Insets& insets) {
  return {InsetLimit(constraints.minimum, insets),
          InsetLimit(constraints.EffectiveMaximum(), insets)};
}

gfx::Size OptionalSize(std::optional<int> width, std::optional<int> height, int fallback) {
  if (!width && !height) return {};
  return {std::max(width.value_or(fallback), 0), std::max(height.value_or(fallback), 0)};
}

}  // namespace

gfx::Rect NativeWindowViews::GetBounds() const {
  return IsMinimized() ? last_normal_bounds_ : widget_->GetBounds();
}

void NativeWindowViews::SetBounds(const gfx::Rect& bounds) {
  if (IsMinimized()) last_normal_bounds_ = bounds;
  widget_->SetBounds(bounds);
}

void NativeWindowViews::SetPosition(gfx::Point position) {
  const gfx::Size size = GetBounds().size();
  SetBounds({position.x, position.y, size.width, size.height});
}

void NativeWindowViews::SetSize(gfx::Size size) {
  const gfx::Point position = GetBounds().origin();
  SetBounds({position.x, position.y, size.width, size.height});
}

// Over the parent if there is one, and within the work area as far as the window fits.
void NativeWindowViews::Center() {
  const gfx::Rect bounds = GetBounds();
  const gfx::Rect reference = parent() ? parent()->GetBounds() : bounds;
  const gfx::Rect work_area = ui::Screen::Get().GetDisplayMatching(reference).work_area;
  const gfx::Rect area = parent() ? reference : work_area;
  const auto place = [&](int gfx::Rect::*start, int gfx::Rect::*length) {
    const int centered = area.*start + (area.*length - bounds.*length) / 2;
    const int last = work_area.*start + work_area.*length - bounds.*length;
    return std::max(std::min(centered, last), work_area.*start);
  };
  SetPosition({place(&gfx::Rect::x, &gfx::Rect::width), place(&gfx::Rect::y, &gfx::Rect::height)});
}

gfx::Rect NativeWindowViews::GetContentBounds() const {
  return WindowBoundsToContentBounds(GetBounds());
}

void NativeWindowViews::SetContentBounds(const gfx::Rect& bounds) {
  SetBounds(ContentBoundsToWindowBounds(bounds));
}

void NativeWindowViews::SetContentSize(gfx::Size size) {
  SetSize(ContentBoundsToWindowBounds(RectOf(size)).size());
}

gfx::Insets NativeWindowViews::GetContentInsets() const {
  gfx::Insets insets = widget_->GetFrameInsets();
  insets.top += menu_bar_height_;
  return insets;
}

gfx::Rect NativeWindowViews::ContentBoundsToWindowBounds(const gfx::Rect& bounds) const {
  return gfx::Inset(bounds, -GetContentInsets());
}

gfx::Rect NativeWindowViews::WindowBoundsToContentBounds(const gfx::Rect& bounds) const {
  return gfx::Inset(bounds, GetContentInsets());
}

void NativeWindowViews::SetSizeConstraints(const ui::SizeConstraints& constraints) {
  const ui::SizeConstraints given = Inset(constraints, GetContentInsets());
  SetContentSizeConstraints(
      {given.HasMinimum() ? given.minimum : content_size_constraints_.minimum,
       given.HasMaximum() ? given.maximum : content_size_constraints_.maximum});
}

ui::SizeConstraints NativeWindowViews::GetSizeConstraints() const {
  return Inset(content_size_constraints_, -GetContentInsets());
}

void NativeWindowViews::SetContentSizeConstraints(const ui::SizeConstraints& constraints) {
  content_size_constraints_ = constraints;
  widget_->SetSizeConstraints(Inset(constraints, {.top = -menu_bar_height_}));
}

void NativeWindowViews::InitSizeConstraints(const WindowOptions& options) {
  ui::SizeConstraints constraints = {OptionalSize(options.min_width, options.min_height, 0),
                                     OptionalSize(options.max_width, options.max_height, kMaxInt)};
  if (options.enable_larger_than_screen && !constraints.HasMaximum()) {
    constraints.maximum = kLargerThanScreen;
  }
  if (options.use_content_size) {
    SetContentSizeConstraints(constraints);
  } else {
    SetSizeConstraints(constraints);
  }
}

}  // namespace ostrel
