#include "platform/content/qt/page/document_watcher.h"

#include "platform/content/qt/conversions.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/privileged/privileged_url.h"

namespace content {
namespace {

// Comes after a script that defines read() and calls wake() when its answer may have changed.
// next() resolves as soon as there is something new to tell.
constexpr char kFollowScript[] = R"js(
  let told, wake = () => {};
  async function next() {
    for (;;) {
      const now = JSON.stringify(read());
      if (now !== told) return JSON.parse(told = now);
      await new Promise((resolve) => wake = resolve);
    }
  }
  next();
)js";

constexpr char kHeadScript[] = R"js(
  const toRgb = (color) => {
    const canvas = new OffscreenCanvas(1, 1).getContext('2d');
    canvas.fillStyle = color;
    const style = canvas.fillStyle;
    return style[0] === '#' ? parseInt(style.slice(1), 16)
        : style.match(/\d+/g).slice(0, 3).reduce((rgb, part) => rgb << 8 | part, 0);
  };
  const read = () => {
    const all = (selector) => [...document.head?.querySelectorAll(selector) ?? []];
    const icons = all('link[rel~=icon i][href]').map((link) => link.href);
    if (!icons.length && /^https?:$/.test(location.protocol))
      icons.push(new URL('/favicon.ico', location).href);
    const theme = all('meta[name=theme-color i]').find(
        (meta) => matchMedia(meta.media).matches && CSS.supports('color', meta.content));
    return {icons, themeColor: theme ? toRgb(theme.content) : 0};
  };

  if (document.head) {
    new MutationObserver(() => wake()).observe(
        document.head, {childList: true, subtree: true, attributes: true});
  }
)js";

constexpr char kRegionsScript[] = R"js(
  const read = () => [...document.querySelectorAll('*')].flatMap((element) => {
    const style = getComputedStyle(element);
    const mode = style.webkitAppRegion;
    if (!mode.endsWith('drag') || style.visibility !== 'visible') return [];
    const {x, y, width, height} = element.getBoundingClientRect();
    return {draggable: mode === 'drag', x, y, width, height};
  });

  // Reading visits every element, so a busy page is read ten times a second at most.
  let timer;
  const changed = () => timer ??= setTimeout(() => { timer = null; wake(); }, 100);
  new MutationObserver(changed).observe(
      document, {childList: true, subtree: true, attributes: true, characterData: true});
  addEventListener('resize', changed);
  for (const type of ['load', 'scroll', 'transitionend', 'animationend'])
    document.addEventListener(type, changed, {capture: true, passive: true});
)js";

}  // namespace

void DocumentWatcher::Watch(DevToolsTarget& target) {
  target.On("Media.playerEventsAdded", std::bind_front(&DocumentWatcher::PlayerEventsAdded, this));
  target.session().Send("Media.enable");
  if (target.type() != DevToolsTarget::Type::kPage) return;

  target.On("Page.frameNavigated", [this](const base::Value& event) {
    if (base::At(event, "frame").contains("parentId")) return;
    document_lifetime_.Invalidate();
    icons_.clear();
    if (watches_regions_) RegionsChanged(base::Value::array());
    for (size_t count = std::exchange(playing_, {}).size(); count > 0; --count)
      page_.NotifyObservers(&WebContentsObserver::MediaStoppedPlaying);
  });
  target.On("Page.domContentEventFired", [this](auto&) {
    Follow("head", kHeadScript, &DocumentWatcher::HeadChanged);
    if (watches_regions_) Follow("regions", kRegionsScript, &DocumentWatcher::RegionsChanged);
  });
}

void DocumentWatcher::Follow(const char* world, const char* script, Handler handler) {
  page_.session().Send(
      "Page.createIsolatedWorld", {{"frameId", page_.target().id()}, {"worldName", world}},
      document_lifetime_.Guard([this, script, handler](const DevToolsSession::Reply& reply) {
        if (const auto id = base::Find<int>(reply.result, "executionContextId"))
          AwaitChange(*id, std::string(script) + kFollowScript, handler);
      }));
}

void DocumentWatcher::AwaitChange(int context_id, const std::string& expression, Handler handler) {
  page_.session().Send("Runtime.evaluate",
                       {{"expression", expression},
                        {"contextId", context_id},
                        {"awaitPromise", true},
                        {"returnByValue", true},
                        {"silent", true}},
                       document_lifetime_.Guard([this, context_id, handler](const auto& reply) {
                         const base::Value& value =
                             base::At(base::At(reply.result, "result"), "value");
                         if (!value.is_structured() || reply.result.contains("exceptionDetails"))
                           return;
                         AwaitChange(context_id, "next()", handler);
                         (this->*handler)(value);
                       }));
}

void DocumentWatcher::RegionsChanged(const base::Value& boxes) {
  std::vector<DraggableRegion> regions;
  for (const base::Value& box : boxes) {
    const auto number = [&](const char* key) {
      const double pixels = base::Find<double>(box, key).value_or(0) * page_.qt_page().zoomFactor();
      return qRound(std::clamp(pixels, -1e9, 1e9));
    };
    regions.push_back({IsTrueAt(box, "draggable"),
                       {number("x"), number("y"), number("width"), number("height")}});
  }
  page_.NotifyObservers(&WebContentsObserver::UpdateDraggableRegions, regions);
}

void DocumentWatcher::HeadChanged(const base::Value& head) {
  std::vector<GURL> icons;
  for (const base::Value& url : base::At(head, "icons"))
    icons.emplace_back(FromEngineUrl(base::As<std::string>(url).value_or("")));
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
    if (name == "kPlay") {
      if (playing_.insert(player).second)
        page_.NotifyObservers(&WebContentsObserver::MediaStartedPlaying);
    } else if (name == "kPause" || name == "kEnded" || name == "kWebMediaPlayerDestroyed") {
      if (playing_.erase(player)) page_.NotifyObservers(&WebContentsObserver::MediaStoppedPlaying);
    }
  }
}

}  // namespace content
