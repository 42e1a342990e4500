/*
 * Carries JSON messages between the contexts of extensions and the browser. MessageReceived is the
 * way in: it remembers the context and passes the message on by its "type". API calls end in
 * Answer under the caller's id, messages between contexts wait in pending_ for a reply, and open
 * ports are kept in ports_. Both tables hold plain pointers to contexts, so ContextGone must run
 * before a context is destroyed. Delivery stays within one extension and one original profile.
 */
#include "halvek/browser/extensions/extension_message_service.h"

#include <algorithm>

#include "halvek/browser/extensions/extension_registry.h"
#include "halvek/browser/extensions/extension_storage.h"
#include "halvek/browser/extensions/ostrel_management_api_delegate.h"
#include "halvek/browser/extensions/process_manager.h"
#include "halvek/browser/extensions/web_request_router.h"
#include "halvek/browser/halvek_browser_context.h"
#include "halvek/browser/tabs/tab_helper.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/base/lifetime.h"
#include "platform/content/web_contents.h"

namespace extensions {
namespace {

using Kind = content::ExtensionContext::Kind;

constexpr char kNoReceiver[] = "Could not establish connection. Receiving end does not exist.";
constexpr char kUnknownFunction[] = "Unknown function.";

// Maps a context to its original profile. Comparing these, and not the page's own browser context,
// lets an extension's contexts meet across profiles that share the same original.
content::BrowserContext& BaseOf(const content::ExtensionContext& context) {
  return halvek::HalvekBrowserContext::FromBrowserContext(context.page().GetBrowserContext())
      .GetOriginalProfile();
}

// Null past the end.
const base::Value& Arg(const base::Value& args, size_t index) {
  // Callers get a reference and may hold on to it, so the null value has to be an object that
  // lives on.
  static const base::Value& none = *new base::Value;
  return index < args.size() ? args[index] : none;
}

bool IsOfExtension(const content::ExtensionContext& context, content::BrowserContext& base,
                   std::string_view id) {
  // The id alone is not enough, as the same extension can be present in two profiles, and those
  // must not hear each other.
  return context.extension_id() == id && &BaseOf(context) == &base;
}

}  // namespace

base::Value DescribeSender(const content::ExtensionContext& context) {
  base::Value sender = {{"id", context.extension_id()}, {"url", context.url().spec()}};
  content::WebContents& page = context.page();
  // A page that is no tab, such as a background page, is described by id and URL alone. The
  // receiver can tell the two cases apart by the missing "tab".
  if (const auto* tab = halvek::TabHelper::FromWebContents(&page)) {
    sender["frameId"] = context.is_main_frame() ? 0 : context.frame_number();
    sender["tab"] = {{"id", halvek::TabHelper::IdForWebContents(&page)},
                     {"windowId", tab->GetWindowId()},
                     {"url", page.GetURL().spec()},
                     {"title", page.GetTitle()}};
  }
  return sender;
}

ExtensionMessageService& ExtensionMessageService::Get() {
  // Creating the service and registering it as the delegate happen together, once, in the first
  // call. The object is never deleted, so callbacks may hold a plain pointer to it.
  static auto& service = *[] {
    auto* service = new ExtensionMessageService;
    content::SetExtensionContextsDelegate(service);
    return service;
  }();
  return service;
}

bool ExtensionMessageService::IsEnabledExtension(content::BrowserContext& context,
                                                 std::string_view id) {
  return ExtensionRegistry::Get(context).GetExtensionById(id, ExtensionRegistry::kEnabled) !=
         nullptr;
}

void ExtensionMessageService::DispatchEvent(content::BrowserContext& context,
                                            std::string_view extension_id, std::string_view name,
                                            const base::Value& args, bool content_scripts_too) {
  // Callers may pass any browser context of a profile, as it is brought to the original one before
  // the comparison.
  content::BrowserContext& base =
      halvek::HalvekBrowserContext::FromBrowserContext(context).GetOriginalProfile();
  const base::Value event = {{"type", "event"}, {"name", name}, {"args", args}};
  // A listener may end contexts.
  for (const auto& receiver : std::vector(contexts_)) {
    if (!IsOfExtension(*receiver, base, extension_id)) continue;
    // Extension pages get every event sent here; content scripts get it only when the caller asks
    // for that, as storage changes do.
    if (content_scripts_too || receiver->kind() == Kind::kExtensionPage) receiver->Send(event);
  }
}

void ExtensionMessageService::MessageReceived(
    const std::shared_ptr<content::ExtensionContext>& context, base::Value message) {
  // A context becomes known with its first message, whatever its type. Until then it gets no
  // events and is no receiver for messages or ports.
  if (std::ranges::find(contexts_, context) == contexts_.end()) contexts_.push_back(context);
  const std::string type = base::Find<std::string>(message, "type").value_or("");
  if (type == "hello") return Greet(*context);
  if (type == "call") {
    const auto call_id = base::Find<int>(message, "id");
    const auto name = base::Find<std::string>(message, "name");
    const base::Value& args = base::At(message, "args");
    // A call without an id, a name or an array of arguments is dropped without an answer. The
    // handlers behind Call can therefore rely on `args` being an array.
    if (call_id && name && args.is_array()) Call(context, *call_id, *name, args);
  } else if (type == "reply") {
    Reply(*context, message);
  } else if (type == "connect") {
    const auto port_id = base::Find<std::string>(message, "portId");
    // The id comes from the opener, so one that is already in use is ignored; otherwise a second
    // connect would replace a port that others hold.
    if (port_id && !ports_.contains(*port_id))
      Connect(context, *port_id, base::Find<std::string>(message, "name").value_or(""));
  } else if (type == "port") {
    PortMessage(*context, base::Find<std::string>(message, "portId").value_or(""),
                base::At(message, "message"));
  } else if (type == "portDisconnect") {
    PortDisconnect(*context, base::Find<std::string>(message, "portId").value_or(""));
  } else if (type == "webRequestReply") {
    WebRequestRouter::Get().Reply(*context, base::Find<int>(message, "blockingId").value_or(0),
                                  base::At(message, "response"));
  }
}

// The background page hears of its extension's install or update as soon as it is there.
void ExtensionMessageService::Greet(content::ExtensionContext& context) {
  ProcessManager& processes = ProcessManager::Get(context.page().GetBrowserContext());
  // Frames within a page and content scripts need no greeting; only the main frame stands for the
  // page.
  if (context.kind() != Kind::kExtensionPage || !context.is_main_frame()) return;
  // An extension's page that the application opened reads as its background page does.
  if (processes.GetBackgroundHostForExtension(context.extension_id()) != &context.page())
    return processes.AllowHostReads(context.page());
  // Asked for only after the background page itself has greeted, when it can receive the event.
  // Null means that there is nothing to tell.
  base::Value details = processes.TakeInstallDetails(context.extension_id());
  if (!details.is_null()) {
    context.Send({{"type", "event"}, {"name", "runtime.onInstalled"}, {"args", {details}}});
  }
}

void ExtensionMessageService::Connect(const std::shared_ptr<content::ExtensionContext>& opener,
                                      const std::string& port_id, const std::string& name) {
  content::BrowserContext& base = BaseOf(*opener);
  Port port{.opener = opener.get()};
  for (const auto& receiver : contexts_) {
    // Content scripts can open a port but are never its receivers, and the opener does not connect
    // to itself.
    if (receiver != opener && receiver->kind() == Kind::kExtensionPage &&
        IsOfExtension(*receiver, base, opener->extension_id())) {
      port.receivers.push_back(receiver.get());
    }
  }
  // The port is not stored in this case; the opener learns of the failure by a disconnect with an
  // error.
  if (port.receivers.empty()) {
    return opener->Send({{"type", "portDisconnect"}, {"portId", port_id}, {"error", kNoReceiver}});
  }
  const base::Value event = {
      {"type", "event"},
      {"name", "runtime.onConnect"},
      {"args", {{{"portId", port_id}, {"name", name}, {"sender", DescribeSender(*opener)}}}}};
  // The port is stored before anyone hears of it, so that a receiver that answers at once finds
  // it. The loop runs over a copy because the stored list may shrink while events are being sent.
  const std::vector<content::ExtensionContext*> receivers = port.receivers;
  ports_[port_id] = std::move(port);
  for (content::ExtensionContext* const receiver : receivers) receiver->Send(event);
}

// What the opener says goes to every end that took the port; what they say, to the opener.
void ExtensionMessageService::PortMessage(content::ExtensionContext& context,
                                          const std::string& port_id, const base::Value& message) {
  const auto found = ports_.find(port_id);
  if (found == ports_.end()) return;
  Port& port = found->second;
  const base::Value forwarded = {{"type", "port"}, {"portId", port_id}, {"message", message}};
  // The sender's role decides the direction. A context that is neither the opener nor one of the
  // receivers is ignored, even if it knows the port's id.
  if (&context == port.opener) {
    port.carried = true;
    for (content::ExtensionContext* const receiver : port.receivers) receiver->Send(forwarded);
  } else if (std::ranges::find(port.receivers, &context) != port.receivers.end()) {
    port.carried = true;
    port.opener->Send(forwarded);
  }
}

// The opener's end closes the port; a receiver's closes only its own, and the last one the port.
// An opener whose port no receiver took is told that nobody listened.
void ExtensionMessageService::PortDisconnect(content::ExtensionContext& context,
                                             const std::string& port_id) {
  const auto found = ports_.find(port_id);
  if (found == ports_.end()) return;
  Port& port = found->second;
  const base::Value closed = {{"type", "portDisconnect"}, {"portId", port_id}};
  if (&context == port.opener) {
    for (content::ExtensionContext* const receiver : port.receivers) receiver->Send(closed);
    ports_.erase(found);
  } else if (std::erase(port.receivers, &context) && port.receivers.empty()) {
    base::Value told = closed;
    if (!port.carried) told["error"] = kNoReceiver;
    port.opener->Send(told);
    ports_.erase(found);
  }
}

void ExtensionMessageService::ContextGone(content::ExtensionContext& context) {
  WebRequestRouter::Get().ContextGone(context);
  // The ids are gathered first, as closing a port erases it from ports_ and would upset a loop
  // over that map.
  std::vector<std::string> involved;
  for (const auto& [port_id, port] : ports_) {
    if (port.opener == &context ||
        std::ranges::find(port.receivers, &context) != port.receivers.end())
      involved.push_back(port_id);
  }
  for (const std::string& port_id : involved) {
    const auto found = ports_.find(port_id);
    // Looked up again, since closing one port may already have led to the end of another.
    if (found == ports_.end()) continue;
    if (found->second.opener == &context) {
      found->second.opener = nullptr;
      for (content::ExtensionContext* const receiver : found->second.receivers)
        receiver->Send({{"type", "portDisconnect"}, {"portId", port_id}});
      ports_.erase(found);
    } else {
      // A receiver that goes counts as one that closed its end, so the opener is told when it was
      // the last.
      PortDisconnect(context, port_id);
    }
  }
  // This may release the last reference to the context. Below here it serves only as an address to
  // compare and is not used otherwise.
  std::erase_if(contexts_, [&](const auto& kept) { return kept.get() == &context; });
  std::vector<int> finished;
  for (auto& [reply_id, pending] : pending_) {
    // A receiver that goes without a reply counts as one that did not answer. Finished messages
    // are gathered first, because FinishMessage erases from the map being walked.
    if (std::erase(pending.waiting, &context) && pending.waiting.empty())
      finished.push_back(reply_id);
  }
  for (const int reply_id : finished) FinishMessage(reply_id, nullptr);
}

void ExtensionMessageService::Answer(content::ExtensionContext& context, int call_id,
                                     base::Value result, std::string_view error) {
  base::Value answer = {{"type", "result"}, {"id", call_id}, {"result", std::move(result)}};
  // The "error" key is present only on failure, so an empty text means success here.
  if (!error.empty()) answer["error"] = error;
  context.Send(answer);
}

void ExtensionMessageService::Call(const std::shared_ptr<content::ExtensionContext>& context,
                                   int call_id, const std::string& name, const base::Value& args) {
  // Each branch must lead to an Answer, at once or later, since nothing else tells the caller how
  // its call ended.
  if (name == "runtime.sendMessage") return SendMessage(context, call_id, Arg(args, 0));
  if (name == "runtime.getPlatformInfo") {
    return Answer(*context, call_id,
                  {{"os", "linux"}, {"arch", "x86-64"}, {"nacl_arch", "x86-64"}});
  }
  if (name.starts_with("storage.")) return CallStorage(context, call_id, name, args);
  if (name.starts_with("management.")) return CallManagement(*context, call_id, name, args);
  if (name == "ipc.send") return SendToApplication(*context, call_id, args);
  // From a content script this falls through to the end and is answered like an unknown function.
  if (name == "webRequest.addListener" && context->kind() == Kind::kExtensionPage) {
    WebRequestRouter::Get().AddListener(context, args);
    return Answer(*context, call_id, nullptr);
  }
  if (name == "webRequest.removeListener") {
    WebRequestRouter::Get().RemoveListener(*context, base::As<int>(Arg(args, 0)).value_or(0));
    return Answer(*context, call_id, nullptr);
  }
  Answer(*context, call_id, nullptr, kUnknownFunction);
}

// Goes to the extension's pages but the sender; the first that answers is heard.
void ExtensionMessageService::SendMessage(const std::shared_ptr<content::ExtensionContext>& sender,
                                          int call_id, const base::Value& message) {
  content::BrowserContext& base = BaseOf(*sender);
  PendingMessage pending{.sender = sender, .call_id = call_id};
  for (const auto& receiver : contexts_) {
    if (receiver != sender && receiver->kind() == Kind::kExtensionPage &&
        IsOfExtension(*receiver, base, sender->extension_id())) {
      pending.waiting.push_back(receiver.get());
    }
  }
  // Answered directly, so nothing is left waiting when there is nobody to reply.
  if (pending.waiting.empty()) return Answer(*sender, call_id, nullptr, kNoReceiver);

  // The sender's call id will not do as the key, because each context numbers its own calls and
  // two of them may use the same number.
  const int reply_id = ++last_reply_id_;
  const std::vector<content::ExtensionContext*> receivers = pending.waiting;
  // Stored before the first send, so that an immediate reply finds it. Such a reply may also erase
  // the entry, hence the loop over a copy of the receivers.
  pending_[reply_id] = std::move(pending);
  const base::Value event = {{"type", "event"},
                             {"name", "runtime.onMessage"},
                             {"args", {message, DescribeSender(*sender)}},
                             {"replyId", reply_id}};
  for (content::ExtensionContext* const receiver : receivers) receiver->Send(event);
}

void ExtensionMessageService::Reply(content::ExtensionContext& context, const base::Value& reply) {
  const int reply_id = base::Find<int>(reply, "replyId").value_or(0);
  const auto found = pending_.find(reply_id);
  // Only a context that is still being waited for may reply. This rejects a second reply from the
  // same page, a late one after another page has answered, and one from a context that never got
  // the message.
  if (found == pending_.end() ||
      std::ranges::find(found->second.waiting, &context) == found->second.waiting.end()) {
    return;
  }
  // True only when the key is present and true; a missing one means that this page has no answer.
  // The first answer finishes the message, and the other pages' replies then find no entry.
  if (base::Find<bool>(reply, "responded") == true)
    return FinishMessage(reply_id, &base::At(reply, "result"));
  PendingMessage& pending = found->second;
  // One listener among all the pages is enough. If one page replies with "heard" but no answer,
  // and a second one without either, the list is then empty and the sender gets null without an
  // error.
  pending.heard |= base::Find<bool>(reply, "heard").value_or(false);
  std::erase(pending.waiting, &context);
  if (pending.waiting.empty()) FinishMessage(reply_id, nullptr);
}

// Without an answer, a sender whose message some listener heard gets nothing, and one whose
// message nobody heard is told so.
void ExtensionMessageService::FinishMessage(int reply_id, const base::Value* result) {
  const auto found = pending_.find(reply_id);
  if (found == pending_.end()) return;
  // Taken out of the map before anything is sent, so the message cannot be finished twice.
  const PendingMessage pending = std::move(found->second);
  pending_.erase(found);
  // The sender is held weakly, so a waiting message does not keep it alive; if it has gone, the
  // answer is dropped.
  const auto sender = pending.sender.lock();
  if (!sender) return;
  // A null pointer means that nobody answered. An answer whose value is null has a pointer and
  // goes out as a result.
  if (result) return Answer(*sender, pending.call_id, *result);
  Answer(*sender, pending.call_id, nullptr, pending.heard ? "" : kNoReceiver);
}

// What management tells of an extension. Its icon is the one that the management API's URL names.
base::Value DescribeExtension(const Extension& extension, bool enabled) {
  using Location = Extension::Location;
  const Location location = extension.location;
  // The first match counts, and locations not named here, components among them, are given as
  // "other".
  const std::string_view install_type =
      location == Location::kUnpacked || location == Location::kCommandLine ? "development"
      : location == Location::kExternalPolicy || location == Location::kExternalPolicyDownload
          ? "admin"
      : location == Location::kInternal ? "normal"
                                        : "other";
  base::Value hosts = base::Value::array();
  for (const base::Value& permission : base::At(extension.manifest, "permissions")) {
    // Takes the same view as the manifest parser: a name already accepted as an API permission is
    // no host, even if it would parse as a pattern. The manifest is read again so that the
    // patterns appear as they were written there.
    if (permission.is_string() && URLPattern::Parse(permission.get<std::string>()) &&
        !extension.permissions.contains(permission.get<std::string>())) {
      hosts.push_back(permission);
    }
  }
  return {{"id", extension.id},
          {"name", extension.name},
          {"shortName",
           base::Find<std::string>(extension.manifest, "short_name").value_or(extension.name)},
          {"description", extension.description},
          {"version", extension.version},
          {"mayDisable", location != Location::kComponent},
          {"enabled", enabled},
          {"type", "extension"},
          {"installType", install_type},
          {"offlineEnabled", false},
          {"optionsUrl", ""},
          {"homepageUrl", base::Find<std::string>(extension.manifest, "homepage_url").value_or("")},
          {"permissions", std::vector(extension.permissions.begin(), extension.permissions.end())},
          {"hostPermissions", std::move(hosts)},
          {"icons",
           {{{"size", 48},
             {"url", OstrelManagementAPIDelegate::GetIconURL(extension, 48, 0, false).spec()}}}}};
}

// getSelf for any extension; get and getAll with the permission, of the extensions that are on
// or off.
void ExtensionMessageService::CallManagement(content::ExtensionContext& context, int call_id,
                                             const std::string& name, const base::Value& args) {
  const ExtensionRegistry& registry = ExtensionRegistry::Get(context.page().GetBrowserContext());
  const auto self = registry.GetExtensionById(context.extension_id(), ExtensionRegistry::kEnabled);
  // The caller itself has to be enabled; once it is turned off, even getSelf is refused.
  if (!self) return Answer(context, call_id, nullptr, kUnknownFunction);
  if (name == "management.getSelf") return Answer(context, call_id, DescribeExtension(*self, true));
  // Without the permission the reply is the same as for a function that does not exist.
  if (!self->permissions.contains("management"))
    return Answer(context, call_id, nullptr, kUnknownFunction);
  if (name == "management.getAll") {
    base::Value all = base::Value::array();
    for (const auto& [id, extension] : registry.enabled_extensions())
      all.push_back(DescribeExtension(*extension, true));
    for (const auto& [id, extension] : registry.disabled_extensions())
      all.push_back(DescribeExtension(*extension, false));
    return Answer(context, call_id, std::move(all));
  }
  if (name == "management.get") {
    const std::string id = base::As<std::string>(Arg(args, 0)).value_or("");
    // Both sets are searched, so an extension that is turned off can be found, and its "enabled"
    // value is then taken from the set that holds it.
    const auto extension =
        registry.GetExtensionById(id, ExtensionRegistry::kEnabled | ExtensionRegistry::kDisabled);
    if (!extension)
      return Answer(context, call_id, nullptr, "Failed to find extension with id " + id + ".");
    return Answer(context, call_id,
                  DescribeExtension(*extension, registry.enabled_extensions().contains(id)));
  }
  Answer(context, call_id, nullptr, kUnknownFunction);
}

// The application hears it from the page, as from a privileged page's ipcRenderer, but with the
// extension's id on the event; the id is the context's, whatever the message says.
void ExtensionMessageService::SendToApplication(content::ExtensionContext& context, int call_id,
                                                const base::Value& args) {
  // Answered before the application's handlers run, so the call gives null whatever they do, and
  // also when the event is not emitted.
  Answer(context, call_id, nullptr);
  // The first argument has to be the channel's name; without one there is no event to emit.
  if (!Arg(args, 0).is_string()) return;
  v8::Isolate* const isolate = v8::Isolate::GetCurrent();
  // The handles created below need a scope on this stack, as the call does not come from script.
  const v8::HandleScope handles(isolate);
  auto* const page = ostrel::api::WebContents::FromWrappedClass(isolate, context.page());
  // A page that has no wrapper object in the API has no one to listen, so the message ends here.
  if (!page) return;
  vexbind::Dictionary properties = vexbind::Dictionary::CreateEmpty(isolate);
  properties.Set("extensionId", context.extension_id());
  // The whole list is passed on, channel first. Taking it as a list is allowed because
  // MessageReceived let only an array through.
  page->EmitWithProperties("ipc-message", properties, args.get_ref<const base::ListValue&>());
}

void ExtensionMessageService::CallStorage(const std::shared_ptr<content::ExtensionContext>& context,
                                          int call_id, const std::string& name,
                                          const base::Value& args) {
  const std::string area = base::As<std::string>(Arg(args, 0)).value_or("");
  // Checked before the function's name, so every storage function is limited to these two areas.
  if (area != "local" && area != "sync")
    return Answer(*context, call_id, nullptr, kUnknownFunction);
  // Null when it was left out; what that means is up to the function called.
  const base::Value& argument = Arg(args, 1);
  ExtensionStorage& storage = ExtensionStorage::Get(context->page().GetBrowserContext());
  content::BrowserContext* const base = &BaseOf(*context);
  const std::string id = context->extension_id();
  // The context may go before the answer comes; the change is told all the same.
  auto done = [this, weak = std::weak_ptr(context), call_id, base, id,
               area](ExtensionStorage::Result result) {
    // The caller gets its answer before the change event goes out.
    if (const auto context = weak.lock())
      Answer(*context, call_id, std::move(result.value), result.error);
    // Functions that only read, or that changed nothing, give no changes and so no event. The
    // context that made the change is not left out: it gets the event like the others.
    if (!result.changes.empty())
      DispatchEvent(*base, id, "storage.onChanged", {result.changes, area}, true);
  };
  // The callback is moved into the one branch that is taken, so it must not be used after these
  // lines.
  if (name == "storage.get") return storage.Get(id, area, argument, std::move(done));
  if (name == "storage.set") return storage.Set(id, area, argument, std::move(done));
  if (name == "storage.remove") return storage.Remove(id, area, argument, std::move(done));
  if (name == "storage.clear") return storage.Clear(id, area, std::move(done));
  if (name == "storage.getBytesInUse")
    return storage.GetBytesInUse(id, area, argument, std::move(done));
  Answer(*context, call_id, nullptr, kUnknownFunction);
}

}  // namespace extensions
