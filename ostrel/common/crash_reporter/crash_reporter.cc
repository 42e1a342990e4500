/*
 * Holds the parts of crash reporting that need no platform code: the upload parameters and the
 * parsing of the upload log. Start stores the parameters and then calls the virtual InitBreakpad,
 * where a platform class does the actual setup.
 */
#include "ostrel/common/crash_reporter/crash_reporter.h"

#include "platform/base/command_line.h"
#include "platform/base/files.h"
#include "platform/base/strings.h"
#include "sanvo/common/application_info.h"

namespace ostrel::crash_reporter {
namespace {

constexpr size_t kMaxUploadLogSize = 16 << 20;
constexpr std::string_view kWhitespace = " \t\n\v\f\r";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

// The pieces between separators, trimmed, without the empty ones.
std::vector<std::string_view> SplitTrimmed(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (size_t start = 0; start <= text.size();) {
    // Without a further separator the piece runs to the end, and `start` then passes the size,
    // which ends the loop. "a, ,b" split at commas gives "a" and "b".
    const size_t end = std::min(text.find(separator, start), text.size());
    if (const std::string_view piece = Trim(text.substr(start, end - start)); !piece.empty())
      pieces.push_back(piece);
    start = end + 1;
  }
  return pieces;
}

}  // namespace

CrashReporter::CrashReporter()
    : is_browser_(base::CommandLine::ForCurrentProcess().GetSwitchValue("type").empty()) {}

void CrashReporter::Start(const std::string& product_name, const std::string& company_name,
                          const std::string& submit_url, bool auto_submit, bool pass_to_system,
                          const StringMap& extra_parameters) {
  // Has to come first, as InitBreakpad may read the stored parameters.
  SetUploadParameters(extra_parameters);
  InitBreakpad(product_name, sanvo::GetApplicationVersion(), company_name, submit_url, auto_submit,
               pass_to_system);
}

void CrashReporter::SetUploadParameters(const StringMap& parameters) {
  // Replaces the earlier set entirely. The process type and the platform's values are written
  // afterwards, so they win over a caller's entries of the same name.
  upload_parameters_ = parameters;
  upload_parameters_["process_type"] = is_browser_ ? "browser" : "renderer";
  SetUploadParameters();
}

std::vector<CrashReporter::UploadReport> CrashReporter::GetUploadedReports(
    const std::filesystem::path& path) {
  return ParseUploadLog(base::ReadFile(path, kMaxUploadLogSize).contents.value_or(""));
}

std::vector<CrashReporter::UploadReport> CrashReporter::ParseUploadLog(std::string_view text) {
  std::vector<UploadReport> reports;
  for (const std::string_view line : SplitTrimmed(text, '\n')) {
    const std::vector<std::string_view> pieces = SplitTrimmed(line, ',');
    // Needs a time and an id: "12,ab" gives 12 and "ab". Further pieces are ignored, and a line
    // whose time does not parse is skipped.
    if (pieces.size() < 2) continue;
    std::string_view time = pieces[0];
    // Drops a leading plus, but not before a minus, so "+-5" is not turned into "-5".
    if (time.size() > 1 && time[0] == '+' && time[1] != '-') time.remove_prefix(1);
    if (const auto seconds = base::ParseInteger<int32_t>(time))
      reports.emplace_back(*seconds, std::string(pieces[1]));
  }
  return reports;
}

}  // namespace ostrel::crash_reporter
