#include "ostrel/common/crash_reporter/crash_reporter.h"
#include "ostrel/common/native_module.h"

namespace ostrel::api {
namespace {

using crash_reporter::CrashReporter;

void Start(const std::string& product_name, const std::string& company_name,
           const std::string& submit_url, bool auto_submit, bool pass_to_system,
           const std::map<std::string, std::string>& extra_parameters) {
  CrashReporter::GetInstance().Start(product_name, company_name, submit_url, auto_submit,
                                     pass_to_system, extra_parameters);
}

v8::Local<v8::Value> GetUploadedReports(v8::Isolate* isolate, const std::filesystem::path& path) {
  const auto reports = CrashReporter::GetInstance().GetUploadedReports(path);
  const v8::Local<v8::Context> context = isolate->GetCurrentContext();
  const v8::Local<v8::Array> list = v8::Array::New(isolate, static_cast<int>(reports.size()));
  for (size_t i = 0; i < reports.size(); ++i) {
    const auto& [seconds, id] = reports[i];
    const v8::Local<v8::Value> date =
        v8::Date::New(context, static_cast<double>(seconds) * 1000).ToLocalChecked();
    vexbind::Dictionary report = vexbind::Dictionary::CreateEmpty(isolate);
    report.Set("date", date).Set("id", id);
    list->Set(context, static_cast<uint32_t>(i), report.GetHandle()).Check();
  }
  return list;
}

void Initialize(vexbind::Dictionary& exports) {
  exports.SetMethod("start", &Start).SetMethod("_getUploadedReports", &GetUploadedReports);
}

const NativeModule kModule("ostrel_common_crash_reporter", &Initialize);

}  // namespace
}  // namespace ostrel::api
