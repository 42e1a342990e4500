#include "sanvo/browser/devtools/inspectable_web_contents.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <regex>

#include "platform/base/logging.h"
#include "platform/content/web_contents.h"
#include "platform/ui/screen.h"
#include "sanvo/browser/browser_context.h"

namespace sanvo {
namespace {

constexpr char kDevToolsBoundsPref[] = "sanvo.devtools.bounds";
constexpr char kDevToolsZoomPref[] = "sanvo.devtools.zoom";
constexpr char kDevToolsPreferences[] = "sanvo.devtools.preferences";

constexpr gfx::Rect kDefaultBounds{0, 0, 800, 600};
constexpr int kMinimumExtent = 100;

constexpr double kPresetZoomFactors[] = {0.25, 0.333, 0.5,  0.666, 0.75, 0.9, 1.0, 1.1,
                                         1.25, 1.5,   1.75, 2.0,   2.5,  3.0, 4.0, 5.0};

base::Value BoundsValue(const gfx::Rect& bounds) {
  return {{"x", bounds.x}, {"y", bounds.y}, {"width", bounds.width}, {"height", bounds.height}};
}

int ClampExtent(int origin, int extent) {
  if (extent < 0) return 0;
  const int64_t room = int64_t{std::numeric_limits<int>::max()} - origin;
  return room < extent ? static_cast<int>(std::max<int64_t>(room, 0)) : extent;
}

gfx::Rect ReadBounds(const base::Value& value) {
  const int x = base::Find<int>(value, "x").value_or(kDefaultBounds.x);
  const int y = base::Find<int>(value, "y").value_or(kDefaultBounds.y);
  return {x, y, ClampExtent(x, base::Find<int>(value, "width").value_or(kDefaultBounds.width)),
          ClampExtent(y, base::Find<int>(value, "height").value_or(kDefaultBounds.height))};
}

// The level of the preset factor next to that of `level`, or `level` when there is none.
double GetNextZoomLevel(double level, bool out) {
  const double factor = std::pow(1.2, level);
  for (size_t i = 0; i < std::size(kPresetZoomFactors); ++i) {
    if (std::abs(kPresetZoomFactors[i] - factor) > 0.001) continue;
    if (out && i == 0) return level;
    if (!out && i + 1 == std::size(kPresetZoomFactors)) return level;
    return std::log(kPresetZoomFactors[out ? i - 1 : i + 1]) / std::log(1.2);
  }
  return level;
}

// The front end reloads the page with this; the embedder decides what a reload is.
bool IsPageReload(const std::string& message) {
  static const std::regex pattern(R"re(^\{"id":[^]*,"method":"Page\.reload","params":[^]*\}$)re");
  return std::regex_match(message, pattern);
}

}  // namespace

void InspectableWebContents::RegisterPrefs(base::PrefRegistry& registry) {
  registry.Register(kDevToolsBoundsPref, BoundsValue(kDefaultBounds));
  registry.Register(kDevToolsZoomPref, 0.0);
  registry.Register(kDevToolsPreferences, base::Value::object());
}

InspectableWebContents::InspectableWebContents(content::WebContents& inspected)
    : inspected_(inspected) {}

InspectableWebContents::~InspectableWebContents() {
  delegate_ = nullptr;
  view_delegate_ = nullptr;
  CloseDevTools();
}

void InspectableWebContents::SetDockState(const std::string& state) {
  if (state == "detach") {
    can_dock_ = false;
  } else {
    can_dock_ = true;
    dock_state_ = state;
  }
}

void InspectableWebContents::ShowDevTools() {
  if (devtools_) {
    if (frontend_loaded_) ShowView();
    return;
  }
  dispatcher_ = DevToolsEmbedderMessageDispatcher::CreateForDevToolsFrontend(*this);
  devtools_ = &content::WebContents::Create(inspected_.GetBrowserContext());
  Observe(devtools_);
  is_docked_ = can_dock_;
  if (const double level = prefs() ? prefs()->Get<double>(kDevToolsZoomPref) : 0)
    devtools_->SetZoomLevel(level);
  frontend_host_ = content::DevToolsFrontendHost::Create(
      inspected_, *devtools_, {.can_dock = true}, lifetime_.Guard([this](const std::string& text) {
        HandleMessageFromDevToolsFrontend(text);
      }));
}

void InspectableWebContents::CloseDevTools() {
  if (!devtools_) return;
  content::WebContents* const devtools = devtools_;
  // Destroying the page tells WebContentsDestroyed, which does the rest.
  devtools->Destroy();
  if (devtools_) WebContentsDestroyed();
  inspected_.Focus();
}

void InspectableWebContents::WebContentsDestroyed() {
  SaveDevToolsBounds();
  frontend_host_.reset();
  Observe(nullptr);
  devtools_ = nullptr;
  frontend_loaded_ = false;
  is_showing_ = false;
  element_to_inspect_.reset();
  if (view_delegate_) view_delegate_->DevToolsClosed();
}

void InspectableWebContents::InspectElement(const gfx::Point& point) {
  if (!devtools_) return;
  if (frontend_loaded_) return frontend_host_->InspectElementAt(point);
  element_to_inspect_ = point;
}

void InspectableWebContents::OnWebContentsFocused() {
  if (view_delegate_) view_delegate_->DevToolsFocused();
}

bool InspectableWebContents::IsDevToolsFocused() const {
  return IsDevToolsViewShowing() && devtools_->HasFocus();
}

void InspectableWebContents::CallClientFunction(const std::string& name, const base::Value* arg1,
                                                const base::Value* arg2, const base::Value* arg3) {
  if (!frontend_host_) return;
  std::string script = name + "(";
  if (arg1) {
    script += base::ToJson(*arg1);
    if (arg2) {
      script += ", " + base::ToJson(*arg2);
      if (arg3) script += ", " + base::ToJson(*arg3);
    }
  }
  frontend_host_->ExecuteScript(script + ");");
}

void InspectableWebContents::HandleMessageFromDevToolsFrontend(const std::string& text) {
  const std::optional<EmbedderMessage> message = ParseEmbedderMessage(text);
  if (!message) {
    LOG(ERROR) << "Invalid message was sent to embedder: " << text;
    return;
  }
  dispatcher_->Dispatch(lifetime_.Guard([this, id = message->id](const base::Value* answer) {
    const base::Value id_value = id;
    CallClientFunction("DevToolsAPI.embedderMessageAck", &id_value, answer);
  }),
                        message->method, message->params);
}

void InspectableWebContents::ShowView() {
  is_showing_ = true;
  if (is_docked_) {
    frontend_host_->Dock(strategy_.bounds, strategy_.hide_inspected_contents);
  } else {
    frontend_host_->Undock(GetDevToolsBounds(), lifetime_.Guard([this] { CloseDevTools(); }));
  }
}

gfx::Rect InspectableWebContents::GetDevToolsBounds() const {
  gfx::Rect bounds = prefs() ? ReadBounds(prefs()->GetValue(kDevToolsBoundsPref)) : kDefaultBounds;
  if (bounds.width < kMinimumExtent || bounds.height < kMinimumExtent) {
    bounds.width = kDefaultBounds.width;
    bounds.height = kDefaultBounds.height;
  }
  // A point on a display's edge counts as outside, so the first window is centred.
  const auto displays = ui::Screen::Get().GetAllDisplays();
  const bool is_on_a_display = std::ranges::any_of(displays, [&](const ui::Display& display) {
    const gfx::Rect& area = display.bounds;
    return bounds.x > area.x && int64_t{bounds.x} < int64_t{area.x} + area.width &&
           bounds.y > area.y && int64_t{bounds.y} < int64_t{area.y} + area.height;
  });
  if (!is_on_a_display) {
    const gfx::Rect area =
        ui::Screen::Get().GetDisplayMatching(inspected_.GetView().GetBoundsInScreen()).bounds;
    bounds.x = area.x + (area.width - bounds.width) / 2;
    bounds.y = area.y + (area.height - bounds.height) / 2;
  }
  return bounds;
}

void InspectableWebContents::SaveDevToolsBounds() {
  if (!frontend_host_ || !prefs()) return;
  if (const std::optional<gfx::Rect> bounds = frontend_host_->GetWindowBounds())
    prefs()->Set(kDevToolsBoundsPref, BoundsValue(*bounds));
}

base::PrefService* InspectableWebContents::prefs() const {
  auto* const context = dynamic_cast<BrowserContext*>(&inspected_.GetBrowserContext());
  return context ? &context->prefs() : nullptr;
}

base::Value InspectableWebContents::GetFrontendPreferences() const {
  base::Value preferences =
      prefs() ? prefs()->GetValue(kDevToolsPreferences) : base::Value::object();
  return preferences.is_object() ? preferences : base::Value::object();
}

void InspectableWebContents::SetFrontendPreferences(base::Value preferences) {
  if (prefs()) prefs()->Set(kDevToolsPreferences, std::move(preferences));
}

// The front end asks to be brought to the front when it opens again: with its own zoom.
void InspectableWebContents::ActivateWindow() {
  if (devtools_ && prefs()) devtools_->SetZoomLevel(prefs()->Get<double>(kDevToolsZoomPref));
}

void InspectableWebContents::CloseWindow() { CloseDevTools(); }

void InspectableWebContents::LoadCompleted() {
  frontend_loaded_ = true;
  if (!can_dock_) is_docked_ = false;
  ShowView();
  if (const auto point = std::exchange(element_to_inspect_, std::nullopt))
    frontend_host_->InspectElementAt(*point);
  if (view_delegate_) view_delegate_->DevToolsOpened();
}

void InspectableWebContents::SetInspectedPageBounds(const gfx::Rect& rect) {
  const DevToolsContentsResizingStrategy strategy(rect);
  if (strategy == strategy_) return;
  strategy_ = strategy;
  if (is_showing_ && is_docked_) ShowView();
}

void InspectableWebContents::InspectedURLChanged(const std::string& url) {
  if (frontend_host_) frontend_host_->SetWindowTitle("Developer Tools - " + url);
}

void InspectableWebContents::SetIsDocked(const DispatchCallback& callback, bool is_docked) {
  if (is_docked != is_docked_) {
    SaveDevToolsBounds();
    is_docked_ = is_docked;
    if (is_showing_) ShowView();
  }
  if (callback) callback(nullptr);
}

void InspectableWebContents::SaveToFile(const std::string& url, const std::string& content,
                                        bool save_as) {
  if (delegate_) delegate_->DevToolsSaveToFile(url, content, save_as);
}

void InspectableWebContents::AppendToFile(const std::string& url, const std::string& content) {
  if (delegate_) delegate_->DevToolsAppendToFile(url, content);
}

void InspectableWebContents::RequestFileSystems() {
  if (delegate_) delegate_->DevToolsRequestFileSystems();
}

void InspectableWebContents::AddFileSystem(const std::string& file_system_path) {
  if (delegate_) delegate_->DevToolsAddFileSystem(std::filesystem::path(file_system_path));
}

void InspectableWebContents::RemoveFileSystem(const std::string& file_system_path) {
  if (delegate_) delegate_->DevToolsRemoveFileSystem(std::filesystem::path(file_system_path));
}

void InspectableWebContents::IndexPath(int request_id, const std::string& file_system_path) {
  if (delegate_) delegate_->DevToolsIndexPath(request_id, file_system_path);
}

void InspectableWebContents::StopIndexing(int request_id) {
  if (delegate_) delegate_->DevToolsStopIndexing(request_id);
}

void InspectableWebContents::SearchInPath(int request_id, const std::string& file_system_path,
                                          const std::string& query) {
  if (delegate_) delegate_->DevToolsSearchInPath(request_id, file_system_path, query);
}

// Qt's host loads the front end's resources itself, so nothing that comes here is loaded.
void InspectableWebContents::LoadNetworkResource(const DispatchCallback& callback,
                                                 const std::string& url, const std::string& headers,
                                                 int stream_id) {
  const base::Value failure = {{"statusCode", 404}};
  callback(&failure);
}

void InspectableWebContents::ZoomIn() {
  if (!prefs() || !devtools_) return;
  const double level = GetNextZoomLevel(prefs()->Get<double>(kDevToolsZoomPref), false);
  devtools_->SetZoomLevel(level);
  prefs()->Set(kDevToolsZoomPref, level);
}

void InspectableWebContents::ZoomOut() {
  if (!prefs() || !devtools_) return;
  const double level = GetNextZoomLevel(prefs()->Get<double>(kDevToolsZoomPref), true);
  devtools_->SetZoomLevel(level);
  prefs()->Set(kDevToolsZoomPref, level);
}

void InspectableWebContents::ResetZoom() {
  if (!prefs() || !devtools_) return;
  devtools_->SetZoomLevel(0);
  prefs()->Set(kDevToolsZoomPref, 0.0);
}

// Only the front end's reloads come here: Qt's host carries the rest of the protocol.
void InspectableWebContents::DispatchProtocolMessageFromDevToolsFrontend(
    const std::string& message) {
  if (IsPageReload(message) && delegate_) delegate_->DevToolsReloadPage();
}

void InspectableWebContents::SendJsonRequest(const DispatchCallback& callback,
                                             const std::string& browser_id,
                                             const std::string& url) {
  callback(nullptr);
}

void InspectableWebContents::GetPreferences(const DispatchCallback& callback) {
  base::Value preferences = GetFrontendPreferences();
  // The front end keeps each setting as JSON text.
  if (!can_dock_) {
    preferences["currentDockState"] = base::ToJson("undocked");
  } else if (!dock_state_.empty()) {
    preferences["currentDockState"] = base::ToJson(dock_state_);
  }
  callback(&preferences);
}

void InspectableWebContents::SetPreference(const std::string& name, const std::string& value) {
  base::Value preferences = GetFrontendPreferences();
  preferences[name] = value;
  SetFrontendPreferences(std::move(preferences));
}

void InspectableWebContents::RemovePreference(const std::string& name) {
  base::Value preferences = GetFrontendPreferences();
  preferences.erase(name);
  SetFrontendPreferences(std::move(preferences));
}

void InspectableWebContents::ClearPreferences() { SetFrontendPreferences(base::Value::object()); }

}  // namespace sanvo
