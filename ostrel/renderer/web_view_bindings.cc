#include "ostrel/renderer/web_view_bindings.h"

#include <cmath>

#include "halvek/browser/guest_view/guest_view_manager.h"
#include "ostrel/browser/web_view/web_view_guest.h"
#include "platform/content/web_contents.h"

namespace ostrel {
namespace {

// Far beyond any screen, and small enough that no sum overflows.
constexpr double kMaxCoordinate = 1 << 20;

std::optional<int> IntegerAt(const base::ListValue& arguments, size_t index) {
  return index < arguments.size() ? base::As<int>(arguments[index]) : std::nullopt;
}

const base::DictionaryValue& DictionaryAt(const base::ListValue& arguments, size_t index) {
  static const base::DictionaryValue kEmpty;
  if (index >= arguments.size() || !arguments[index].is_object()) return kEmpty;
  return arguments[index].get_ref<const base::DictionaryValue&>();
}

// The page's CSS pixels become those of its view.
std::optional<int> ToViewPixels(const base::Value& value, double zoom) {
  const auto number = base::As<double>(value);
  if (!number || !std::isfinite(*number) || std::abs(*number) > kMaxCoordinate) return std::nullopt;
  return static_cast<int>(std::lround(*number * zoom));
}

content::WebContents* GuestPage(const halvek::GuestViewBase* guest) {
  return guest ? guest->web_contents() : nullptr;
}

}  // namespace

base::Value WebViewBindings::Call(std::string_view route, const base::ListValue& arguments) {
  if (route == "getNextInstanceId") return halvek::GuestViewManager::GetNextInstanceId();
  if (route == "createGuest") return CreateGuest(arguments);
  if (route == "attachGuest") return AttachGuest(arguments);
  if (route == "navigate") Navigate(arguments);
  if (route == "detachGuest") DetachGuest(arguments);
  if (route == "destroyGuest") DestroyGuest(arguments);
  if (route == "setBounds") SetBounds(arguments);
  if (route == "setAutoSize") SetAutoSize(arguments);
  return nullptr;
}

halvek::GuestViewManager& WebViewBindings::manager() const {
  return halvek::GuestViewManager::FromBrowserContext(
      context_.GetWebContents().GetBrowserContext());
}

base::Value WebViewBindings::CreateGuest(const base::ListValue& arguments) {
  base::DictionaryValue params;
  const base::DictionaryValue& given = DictionaryAt(arguments, 0);
  for (const char* const key : {"src", "partition"}) {
    if (const auto value = base::Find<std::string>(given, key)) params[key] = *value;
  }
  WebViewGuest* const guest = WebViewGuest::Create(context_.GetWebContents(), params);
  return guest ? base::Value(guest->guest_instance_id()) : base::Value();
}

bool WebViewBindings::AttachGuest(const base::ListValue& arguments) {
  const auto element = IntegerAt(arguments, 0);
  const auto guest = IntegerAt(arguments, 1);
  if (!element || !guest) return false;
  base::DictionaryValue params;
  if (const auto src = base::Find<std::string>(DictionaryAt(arguments, 2), "src");
      src && !src->empty())
    params["src"] = *src;
  return manager().AttachGuest(context_.GetWebContents(), *element, *guest, params);
}

void WebViewBindings::Navigate(const base::ListValue& arguments) {
  const auto element = IntegerAt(arguments, 0);
  if (!element || arguments.size() != 2) return;
  if (WebViewGuest* const guest = WebViewGuest::FromWebContents(
          GuestPage(manager().GetGuestInElement(context_.GetWebContents(), *element))))
    guest->NavigateGuest(base::As<std::string>(arguments[1]).value_or(""), false);
}

void WebViewBindings::DetachGuest(const base::ListValue& arguments) {
  const auto element = IntegerAt(arguments, 0);
  if (!element) return;
  if (halvek::GuestViewBase* const guest =
          manager().GetGuestInElement(context_.GetWebContents(), *element))
    guest->Detach();
}

// Only a guest that the page made and that no other element shows.
void WebViewBindings::DestroyGuest(const base::ListValue& arguments) {
  const auto id = IntegerAt(arguments, 0);
  halvek::GuestViewBase* const guest = id ? manager().GetGuestByInstanceId(*id) : nullptr;
  if (!guest || guest->owner_web_contents() != &context_.GetWebContents() || guest->attached())
    return;
  guest->Destroy();
}

// Arguments: element instance id, whether it is on, and the limits: width and height of the least
// size, then of the largest.
void WebViewBindings::SetAutoSize(const base::ListValue& arguments) {
  const auto element = IntegerAt(arguments, 0);
  if (!element || arguments.size() != 6 || !arguments[1].is_boolean()) return;
  content::WebContents& page = context_.GetWebContents();
  halvek::GuestViewBase* const guest = manager().GetGuestInElement(page, *element);
  if (!guest) return;
  const double zoom = std::pow(1.2, page.GetZoomLevel());
  int limits[4];
  for (size_t i = 0; i < 4; ++i) {
    const auto pixels = ToViewPixels(arguments[i + 2], zoom);
    if (!pixels) return;
    limits[i] = *pixels;
  }
  guest->SetAutoSize(arguments[1].get<bool>(), {limits[0], limits[1]}, {limits[2], limits[3]});
}

void WebViewBindings::SetBounds(const base::ListValue& arguments) {
  const auto element = IntegerAt(arguments, 0);
  if (!element || arguments.size() != 5) return;
  content::WebContents& page = context_.GetWebContents();
  halvek::GuestViewBase* const guest = manager().GetGuestInElement(page, *element);
  if (!guest) return;
  const double zoom = std::pow(1.2, page.GetZoomLevel());
  int box[4];
  for (size_t i = 0; i < 4; ++i) {
    const auto pixels = ToViewPixels(arguments[i + 1], zoom);
    if (!pixels) return;
    box[i] = *pixels;
  }
  guest->SetBounds({box[0], box[1], std::max(box[2], 0), std::max(box[3], 0)});
}

}  // namespace ostrel
