/*
 * Supplies the Linux side of crash reporting. Each process installs a handler with the keys its
 * dumps carry, and the browser also starts the service. The endpoint has to be made before child
 * processes start, since they find the service through it. Children install their handler through
 * StartInChild without waiting for a script to call Start.
 */
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "ostrel/common/crash_reporter/crash_reporter.h"
#include "platform/base/command_line.h"
#include "platform/base/logging.h"
#include "platform/os/crash_handler.h"
#include "sanvo/common/application_info.h"

namespace ostrel::crash_reporter {
namespace {

// The product that every dump names, whatever the application.
constexpr char kProductName[] = "Lumeth";

class CrashReporterLinux : public CrashReporter {
 private:
  void InitBreakpad(const std::string& product_name, const std::string& version,
                    const std::string& company_name, const std::string& submit_url,
                    bool auto_submit, bool pass_to_system) override {
    std::vector<os::CrashKey> keys = {{"prod", kProductName}, {"ver", version}};
    // The keys are copied on each call, so a repeated Start installs the handler with the current
    // parameters.
    for (const auto& [name, value] : upload_parameters_) keys.push_back({name, value});
    const os::AfterDump after =
        pass_to_system ? os::AfterDump::kSystemHandling : os::AfterDump::kEnd;
    if (!os::CrashHandler::Install(keys, after))
      LOG(ERROR) << "Cannot initialize out-of-process crash handler";
    // Only the browser starts the service, and only once. After a success, later calls leave its
    // arguments as they were; after a failure the flag stays false and the next Start tries again.
    if (!is_browser_ || service_started_) return;

    std::vector<std::string> arguments = {"--application-name=" + product_name};
    // Without an address the service keeps its dumps.
    if (auto_submit && !submit_url.empty()) arguments.push_back("--reporter-url=" + submit_url);
    if (const std::string verbosity = base::CommandLine::ForCurrentProcess().GetSwitchValue("v");
        !verbosity.empty())
      arguments.push_back("--v=" + verbosity);
    service_started_ = os::CrashHandler::StartService(arguments);
    if (!service_started_) LOG(ERROR) << "Cannot start the crash service";
  }

  void SetUploadParameters() override { upload_parameters_["platform"] = "linux"; }

  bool service_started_ = false;
};

}  // namespace

CrashReporter& CrashReporter::GetInstance() {
  // Never deleted, so the reporter stays usable while static objects are destroyed at exit.
  static CrashReporterLinux* const reporter = new CrashReporterLinux;
  return *reporter;
}

void CrashReporter::PrepareForChildren() {
  if (!os::CrashHandler::CreateEndpoint()) LOG(ERROR) << "Cannot make the crash endpoint";
}

void CrashReporter::StartInChild() {
  CrashReporter& reporter = GetInstance();
  // With no parameters from a caller, this still fills in the process type and platform, which the
  // loop below adds to the keys.
  reporter.SetUploadParameters({});
  std::vector<os::CrashKey> keys = {{"prod", kProductName},
                                    {"ver", sanvo::GetApplicationVersion()}};
  for (const auto& [name, value] : reporter.upload_parameters_) keys.push_back({name, value});
  os::CrashHandler::Install(keys, os::AfterDump::kSystemHandling);
}

}  // namespace ostrel::crash_reporter
