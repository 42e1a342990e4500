/*
 * Turns protocol events and the replies of an injected script into observer calls about icons,
 * theme colour and playing media. Once a page's document is parsed, WatchHead makes an isolated
 * world in it, and AwaitHeadChange keeps an evaluation pending there until the head reads
 * differently. HeadChanged and PlayerEventsAdded compare each report with the stored state to
 * leave out repeats.
 */
#include "platform/content/qt/document_watcher.h"

#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine_page.h"
#include "platform/content/qt/privileged_url.h"

namespace content {
namespace {

// Defines nextHead(), which resolves as soon as there is something new to tell.
constexpr char kHeadScript[] = R"js({
  const toRgb = (color) => {
    const canvas = new OffscreenCanvas(1, 1).getContext('2d');
    canvas.fillStyle = color;
    const style = canvas.fillStyle;
    return style[0] === '#' ? parseInt(style.slice(1), 16)
        : style.match(/\d+/g).slice(0, 3).reduce((rgb, part) => rgb << 8 | part, 0);
  };
  const readHead = () => {
    const all = (selector) => [...document.head?.querySelectorAll(selector) ?? []];
    const icons = all('link[rel~=icon i][href]').map((link) => link.href);
    if (!icons.length && /^https?:$/.test(location.protocol))
      icons.push(new URL('/favicon.ico', location).href);
    const theme = all('meta[name=theme-color i]').find(
        (meta) => matchMedia(meta.media).matches && CSS.supports('color', meta.content));
    return {icons, themeColor: theme ? toRgb(theme.content) : 0};
  };

  let told, wake;
  if (document.head) {
    new MutationObserver(() => wake?.()).observe(
        document.head, {childList: true, subtree: true, attributes: true});
  }
  globalThis.nextHead = async () => {
    while (JSON.stringify(readHead()) === told) await new Promise((resolve) => wake = resolve);
    return JSON.parse(told = JSON.stringify(readHead()));
  };
  nextHead();
})js";

}  // namespace

void DocumentWatcher::Watch(DevToolsTarget& target) {
  target.On("Media.playerEventsAdded", std::bind_front(&DocumentWatcher::PlayerEventsAdded, this));
  target.session().Send("Media.enable");
  // Media in every watched target counts towards one set of players, but the head and the
  // navigations below are the page's alone.
  if (target.type() != DevToolsTarget::Type::kPage) return;

  target.On("Page.frameNavigated", [this](const base::Value& event) {
    if (base::At(event, "frame").contains("parentId")) return;
    // Replies still due from the old document must not pass for the new one's. With the icons
    // forgotten, the next document announces its own even if the list is the same; the theme
    // colour stays, and is told again only if it differs.
    document_lifetime_.Invalidate();
    icons_.clear();
    // The set is emptied before any observer runs, so a late kPause from one of these players
    // finds nothing to erase and cannot cause a second stop.
    for (size_t count = std::exchange(playing_, {}).size(); count > 0; --count)
      page_.NotifyObservers(&WebContentsObserver::MediaStoppedPlaying);
  });
  target.On("Page.domContentEventFired", [this](auto&) { WatchHead(); });
}

void DocumentWatcher::WatchHead() {
  page_.session().Send("Page.createIsolatedWorld", {{"frameId", page_.target().id()}},
                       document_lifetime_.Guard([this](const DevToolsSession::Reply& reply) {
                         if (const auto id = base::Find<int>(reply.result, "executionContextId"))
                           AwaitHeadChange(*id, kHeadScript);
                       }));
}

// Both expressions passed here end in a call of nextHead(), so the reply comes only when its
// promise resolves.
void DocumentWatcher::AwaitHeadChange(int context_id, const std::string& expression) {
  page_.session().Send("Runtime.evaluate",
                       {{"expression", expression},
                        {"contextId", context_id},
                        {"awaitPromise", true},
                        {"returnByValue", true},
                        {"silent", true}},
                       document_lifetime_.Guard([this, context_id](const auto& reply) {
                         const base::Value& head =
                             base::At(base::At(reply.result, "result"), "value");
                         // A failed evaluation, as when its world is gone, brings no icons and
                         // ends the loop.
                         if (!head.contains("icons")) return;
                         // nextHead() compares with the head it last told, so a change made
                         // between two calls is not lost.
                         AwaitHeadChange(context_id, "nextHead()");
                         HeadChanged(head);
                       }));
}

void DocumentWatcher::HeadChanged(const base::Value& head) {
  std::vector<GURL> icons;
  for (const base::Value& url : base::At(head, "icons"))
    icons.emplace_back(FromEngineUrl(base::As<std::string>(url).value_or("")));
  // Either part may have caused the report, so each is compared on its own: a theme going from 0
  // to 0x336699 over unchanged icons makes only the second call.
  if (std::exchange(icons_, icons) != icons)
    page_.NotifyObservers(&WebContentsObserver::DidUpdateFaviconURL, icons);

  const uint32_t color = base::Find<uint32_t>(head, "themeColor").value_or(0);
  if (std::exchange(theme_color_, color) != color)
    page_.NotifyObservers(&WebContentsObserver::DidChangeThemeColor, color);
}

void DocumentWatcher::PlayerEventsAdded(const base::Value& event) {
  const std::string player = TextAt(event, "playerId");
  for (const base::Value& record : base::At(event, "events")) {
    const std::string name =
        TextAt(base::ParseJson(TextAt(record, "value")).value_or(nullptr), "event");
    // Repeats do not count: kPlay, kPause, kEnded from one player gives one start and one stop.
    if (name == "kPlay") {
      if (playing_.insert(player).second)
        page_.NotifyObservers(&WebContentsObserver::MediaStartedPlaying);
    } else if (name == "kPause" || name == "kEnded" || name == "kWebMediaPlayerDestroyed") {
      if (playing_.erase(player)) page_.NotifyObservers(&WebContentsObserver::MediaStoppedPlaying);
    }
  }
}

}  // namespace content
