#include "halvek/browser/halvek_javascript_dialog_manager.h"

#include <algorithm>
#include <array>
#include <span>

#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/common/node_bindings.h"
#include "platform/base/lifetime.h"
#include "platform/base/logging.h"
#include "platform/ui/text_elider.h"

namespace halvek {
namespace {

using DialogClosedCallback = content::JavaScriptDialogManager::DialogClosedCallback;

constexpr int kMaxDialogCount = 100;
constexpr int kMaxHostWidth = 350;

// What is remembered about the dialogs of one page.
struct ExtraData {
  static constexpr std::string_view kUserDataKey = "JavaScriptDialogExtraData";

  static ExtraData& Of(content::WebContents& page) {
    ExtraData* const data = page.GetUserData<ExtraData>();
    return data ? *data : page.SetUserData(std::make_unique<ExtraData>());
  }

  int dialog_count = 0;
  int suppressed_dialog_count = 0;
  bool suppress_messages = false;
  base::Lifetime lifetime;
};

struct Dialog {
  std::string_view event;
  std::string title;
  std::string message;
  std::string default_prompt;
  bool is_before_unload = false;
  bool is_reload = false;
};

enum class Emission { kHeard, kUnheard, kThrew };

void Count(int& count) { count = std::min(count + 1, kMaxDialogCount); }

// A listener's exception is logged, where any other would end the application.
Emission EmitAndCatch(v8::Isolate* isolate, std::span<v8::Local<v8::Value>> arguments) {
  const v8::Local<v8::Object> process = ostrel::NodeBindings::GetProcess(isolate);
  const auto emit = vexbind::Dictionary(isolate, process).Get<v8::Local<v8::Function>>("emit");
  if (!emit) return Emission::kUnheard;

  const v8::TryCatch catcher(isolate);
  v8::Local<v8::Value> heard;
  if ((*emit)
          ->Call(isolate->GetCurrentContext(), process, arguments.size(), arguments.data())
          .ToLocal(&heard)) {
    return heard->IsTrue() ? Emission::kHeard : Emission::kUnheard;
  }
  if (catcher.HasTerminated()) return Emission::kThrew;
  const v8::String::Utf8Value text(isolate, catcher.Exception());
  LOG(ERROR) << "Uncaught exception: " << std::string_view(*text, text.length());
  return Emission::kThrew;
}

template <typename... Args>
Emission EmitOnProcess(std::string_view event, content::WebContents& page, const Args&... args) {
  v8::Isolate* const isolate = v8::Isolate::GetCurrent();
  const v8::HandleScope handles(isolate);
  std::array arguments{
      vexbind::ConvertToV8(isolate, event),
      vexbind::ConvertToV8(isolate, ostrel::api::WebContents::CreateFrom(isolate, &page)),
      vexbind::ConvertToV8(isolate, args)...};
  Emission emission = Emission::kUnheard;
  const auto emit = vexbind::CreateFunction(
      isolate, [&](vexbind::Arguments&) { emission = EmitAndCatch(isolate, arguments); });
  // Going in through vexbind has Node run its ticks and the microtasks afterwards.
  vexbind::CallFunction(isolate, emit, emit);
  return emission;
}

void AskScript(content::WebContents& page, const Dialog& dialog, const DialogClosedCallback& done) {
  v8::Isolate* const isolate = v8::Isolate::GetCurrent();
  const v8::HandleScope handles(isolate);
  ExtraData& data = ExtraData::Of(page);
  const std::weak_ptr weak_data = data.lifetime.Weak(&data);
  const auto record = vexbind::Dictionary::CreateEmpty(isolate)
                          .Set("suppressJavascriptMessages", data.suppress_messages)
                          .Set("dialogCount", data.dialog_count)
                          .Set("suppressedDialogCount", data.suppressed_dialog_count);

  // Unlike other callbacks, this one outlasts a call with bad arguments and ignores a second.
  const auto answered = std::make_shared<bool>(false);
  const auto answer = [=](bool success, const std::string& user_input, bool suppress) {
    if (std::exchange(*answered, true) || weak_data.expired()) return;
    weak_data.lock()->suppress_messages = suppress;
    done(success, user_input);
  };

  const Emission emission = EmitOnProcess(
      dialog.event, page, record, dialog.title, dialog.message, dialog.default_prompt,
      /*offer_suppression=*/data.dialog_count > 0, dialog.is_before_unload, dialog.is_reload,
      vexbind::CreateFunction(isolate, vexbind::ToNativeFunction(answer)));
  if (weak_data.expired()) return;
  if (emission == Emission::kHeard) return Count(data.dialog_count);
  // A broken listener must not trap the user on the page.
  answer(dialog.is_before_unload && emission == Emission::kThrew, "", data.suppress_messages);
}

std::string_view GetEventName(content::JavaScriptDialogType type) {
  switch (type) {
    case content::JavaScriptDialogType::kAlert:
      return "window-alert";
    case content::JavaScriptDialogType::kConfirm:
      return "window-confirm";
    case content::JavaScriptDialogType::kPrompt:
      return "window-prompt";
  }
  return "unknown";
}

std::string GetTitle(content::WebContents& page, const GURL& origin) {
  const bool is_same_origin = page.GetLastCommittedURL().GetOrigin() == origin.GetOrigin();
  if (!origin.IsStandard() || origin.SchemeIsFile() || origin.SchemeIsFileSystem()) {
    return is_same_origin ? "This page says:" : "An embedded page on this page says:";
  }
  // The end of a host tells whose it is.
  const std::string host = gfx::ElideHead(origin.host(), kMaxHostWidth);
  return (is_same_origin ? host : "An embedded page at " + host) + " says:";
}

}  // namespace

HalvekJavaScriptDialogManager& HalvekJavaScriptDialogManager::GetInstance() {
  static HalvekJavaScriptDialogManager instance;
  return instance;
}

void HalvekJavaScriptDialogManager::RunJavaScriptDialog(
    content::WebContents& page, const GURL& origin, content::JavaScriptDialogType type,
    const std::string& message, const std::string& default_prompt, DialogClosedCallback done) {
  if (ExtraData& data = ExtraData::Of(page); data.suppress_messages) {
    Count(data.suppressed_dialog_count);
    return done(false, "");
  }
  AskScript(page, {GetEventName(type), GetTitle(page, origin), message, default_prompt}, done);
}

void HalvekJavaScriptDialogManager::RunBeforeUnloadDialog(content::WebContents& page,
                                                          bool is_reload,
                                                          DialogClosedCallback done) {
  if (ExtraData::Of(page).suppress_messages) return done(true, "");
  AskScript(page,
            {.event = "window-confirm",
             .title = is_reload ? "Reload this page?" : "Leave this page?",
             .message = "Changes that you made may not be saved.",
             .is_before_unload = true,
             .is_reload = is_reload},
            done);
}

void HalvekJavaScriptDialogManager::HandleJavaScriptDialog(content::WebContents& page, bool accept,
                                                           const std::string& prompt_override) {
  EmitOnProcess("handle-javascript-dialog", page, accept, prompt_override);
}

void HalvekJavaScriptDialogManager::CancelDialogs(content::WebContents& page) {
  EmitOnProcess("cancel-all-javascript-dialogs", page);
}

}  // namespace halvek
