#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel::crash_reporter {

// Has this process's crashes written down by the crash service, with the upload parameters that
// travel with each dump. One per process.
class CrashReporter {
 public:
  using StringMap = std::map<std::string, std::string>;
  // Seconds since 1970, and the server's id of the report.
  using UploadReport = std::pair<int32_t, std::string>;

  static CrashReporter& GetInstance();

  // In the browser, before the engine starts: children find the service by what this makes.
  static void PrepareForChildren();

  // In one of the engine's child processes, before it runs: its crashes are dumped once the
  // browser has started the service.
  static void StartInChild();

  void Start(const std::string& product_name, const std::string& company_name,
             const std::string& submit_url, bool auto_submit, bool pass_to_system,
             const StringMap& extra_parameters);

  // Reads a log of uploads that the service wrote. Nothing when it cannot be read.
  virtual std::vector<UploadReport> GetUploadedReports(const std::filesystem::path& path);
  static std::vector<UploadReport> ParseUploadLog(std::string_view text);

  void SetUploadParameters(const StringMap& parameters);
  const StringMap& upload_parameters() const { return upload_parameters_; }

  virtual ~CrashReporter() = default;

 protected:
  CrashReporter();

  virtual void InitBreakpad(const std::string& product_name, const std::string& version,
                            const std::string& company_name, const std::string& submit_url,
                            bool auto_submit, bool pass_to_system) {}
  // Adds the platform's own parameters.
  virtual void SetUploadParameters() {}

  StringMap upload_parameters_;
  const bool is_browser_;
};

}  // namespace ostrel::crash_reporter
