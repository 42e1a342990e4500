// One instance, and the desktop's ways to start and list the application.

#include "ostrel/browser/api/ostrel_api_app.h"
#include "ostrel/browser/browser.h"
#include "ostrel/browser/ui/jump_list.h"
#include "ostrel/common/vexbind_converters/jump_list_converter.h"
#include "platform/base/logging.h"
#include "platform/base/path_service.h"
#include "platform/base/task_runner.h"

namespace ostrel::api {
namespace {

constexpr std::string_view kJumpListResults[] = {
    "ok",
    "argumentError",
    "error",
    "invalidSeparatorError",
    "fileTypeRegistrationError",
    "customCategoryAccessDeniedError",
};

std::string_view ToString(JumpListResult result) {
  return kJumpListResults[static_cast<size_t>(result)];
}

ProtocolClientArgs ToProtocolClientArgs(std::optional<std::filesystem::path> executable,
                                        std::optional<std::vector<std::string>> arguments) {
  return {.executable = std::move(executable), .arguments = std::move(arguments)};
}

JumpList CreateJumpList() {
  const Browser& browser = Browser::Get();
  return JumpList(browser.GetDesktopFileId(), browser.GetName(), browser.GetLaunchCommand(true));
}

std::string SetJumpList(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value->IsNull())
    return std::string(ToString(CreateJumpList().Delete() ? JumpListResult::kSuccess
                                                          : JumpListResult::kGenericError));
  const auto categories = vexbind::ConvertFromV8<std::vector<JumpListCategory>>(isolate, value);
  if (!categories) throw vexbind::Error("Argument must be null or an array of categories");

  JumpList jump_list = CreateJumpList();
  if (!jump_list.Begin()) return std::string(ToString(JumpListResult::kGenericError));
  JumpListResult result = jump_list.AppendCategories(*categories);
  if (!jump_list.Commit()) {
    LOG(ERROR) << "Failed to commit changes to custom Jump List.";
    if (result == JumpListResult::kSuccess) result = JumpListResult::kGenericError;
  }
  return std::string(ToString(result));
}

vexbind::Dictionary GetJumpListSettings(v8::Isolate* isolate) {
  int min_items = 10;
  std::vector<JumpListItem> removed_items;
  JumpList jump_list = CreateJumpList();
  if (jump_list.Begin(&min_items, &removed_items))
    jump_list.Abort();
  else
    LOG(ERROR) << "Failed to begin Jump List transaction.";
  return vexbind::Dictionary::CreateEmpty(isolate)
      .Set("minItems", min_items)
      .Set("removedItems", removed_items);
}

}  // namespace

void App::BuildShellPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("makeSingleInstance", &App::MakeSingleInstance)
      .SetMethod("releaseSingleInstance", &App::ReleaseSingleInstance)
      .SetMethod("addRecentDocument",
                 [](std::filesystem::path path) { Browser::Get().AddRecentDocument(path); })
      .SetMethod("clearRecentDocuments", [] { Browser::Get().ClearRecentDocuments(); })
      .SetMethod("getLoginItemSettings", [] { return Browser::Get().GetLoginItemSettings(); })
      .SetMethod("setLoginItemSettings",
                 [](LoginItemSettings settings) { Browser::Get().SetLoginItemSettings(settings); })
      .SetMethod("isDefaultProtocolClient",
                 [](std::string scheme, std::optional<std::filesystem::path> executable,
                    std::optional<std::vector<std::string>> arguments) {
                   return Browser::Get().IsDefaultProtocolClient(
                       scheme, ToProtocolClientArgs(std::move(executable), std::move(arguments)));
                 })
      .SetMethod("setAsDefaultProtocolClient",
                 [](std::string scheme, std::optional<std::filesystem::path> executable,
                    std::optional<std::vector<std::string>> arguments) {
                   return Browser::Get().SetAsDefaultProtocolClient(
                       scheme, ToProtocolClientArgs(std::move(executable), std::move(arguments)));
                 })
      .SetMethod("removeAsDefaultProtocolClient",
                 [](std::string scheme, std::optional<std::filesystem::path> executable,
                    std::optional<std::vector<std::string>> arguments) {
                   return Browser::Get().RemoveAsDefaultProtocolClient(
                       scheme, ToProtocolClientArgs(std::move(executable), std::move(arguments)));
                 })
      .SetMethod("setUserTasks",
                 [](std::vector<UserTask> tasks) { return Browser::Get().SetUserTasks(tasks); })
      .SetMethod("setJumpList", &SetJumpList)
      .SetMethod("getJumpListSettings", &GetJumpListSettings);
}

bool App::MakeSingleInstance(SingleInstanceCallback callback) {
  if (process_singleton_) return false;
  const std::optional<std::filesystem::path> user_data =
      base::PathService::Get(base::PathKey::kUserData);
  if (!user_data) return true;

  process_singleton_ = std::make_unique<os::ProcessSingleton>(
      *user_data, std::bind_front(&App::NotificationCallbackWrapper, std::move(callback)));
  if (process_singleton_->NotifyOtherProcessOrCreate() ==
      os::ProcessSingleton::NotifyResult::kProcessNone) {
    return false;
  }
  process_singleton_.reset();
  return true;
}

bool App::NotificationCallbackWrapper(const SingleInstanceCallback& callback,
                                      const std::vector<std::string>& argv,
                                      const std::filesystem::path& working_folder) {
  Browser& browser = Browser::Get();
  if (browser.is_ready()) {
    callback(argv, working_folder);
  } else {
    // Before "ready" the application may not yet listen for it.
    base::UiThread().PostTask([callback, argv, working_folder] { callback(argv, working_folder); });
  }
  return !browser.is_shutting_down();
}

void App::ReleaseSingleInstance() {
  if (!process_singleton_) return;
  process_singleton_->Cleanup();
  process_singleton_.reset();
}

}  // namespace ostrel::api
