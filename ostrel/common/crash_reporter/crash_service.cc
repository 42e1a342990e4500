#include "ostrel/common/crash_reporter/crash_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/base/command_line.h"
#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/strings.h"

namespace ostrel::crash_reporter {
namespace {

using namespace std::chrono_literals;

// When the attempts to send one dump start; after the last the dump goes.
constexpr std::chrono::seconds kAttemptDelays[] = {0s, 15min, 1h, 4h, 8h, 24h};
constexpr char kDumpLocationKey[] = "breakpad-dump-location";

// Counts a callback of the server while it runs, so that the end waits for it.
class Processing {
 public:
  explicit Processing(std::atomic<int>& count) : count_(count) { ++count_; }
  ~Processing() { --count_; }

 private:
  std::atomic<int>& count_;
};

bool AppendToFile(const std::filesystem::path& path, std::string_view text) {
  const base::ScopedFd file(
      open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600));
  return file && base::WriteAll(file.get(), text);
}

// A folder of our own: made for this user alone, or one that already is.
bool MakeOwnFolder(const std::filesystem::path& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat status = {};
  return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == getuid() && (status.st_mode & 077) == 0;
}

}  // namespace

CrashService::CrashService() = default;

bool CrashService::Initialize(const std::string& application_name,
                              const std::filesystem::path& operating_folder,
                              const std::filesystem::path& default_dump_folder) {
  const base::CommandLine& command_line = base::CommandLine::ForCurrentProcess();
  const std::filesystem::path checkpoint = operating_folder / "crash_checkpoint.txt";
  const std::filesystem::path dump_folder =
      command_line.HasSwitch("dumps-dir")
          ? std::filesystem::path(command_line.GetSwitchValue("dumps-dir"))
          : default_dump_folder;
  const int max_reports =
      base::ParseInteger<int>(command_line.GetSwitchValue("max-reports")).value_or(-1);
  reporter_tag_ = command_line.GetSwitchValue("reporter");
  // No address is built in: one that the application gave, or no uploads.
  upload_address_ = command_line.GetSwitchValue("reporter-url");
  if (max_reports > 0 && !upload_address_.empty())
    sender_ = std::make_unique<ReportSender>(checkpoint, max_reports);

  if (dump_folder != default_dump_folder && !MakeOwnFolder(dump_folder)) {
    LOG(ERROR) << "could not create dumper: " << dump_folder << " is not a folder of our own";
    return false;
  }
  server_ = os::CrashServer::Create(
      dump_folder, {.client_connected = [this](int pid) { OnClientConnected(pid); },
                    .dump_written = [this](os::CrashDump& dump) { OnDumpWritten(dump); },
                    .client_exited = [this](int pid) { OnClientExited(pid); }});
  if (!server_) {
    LOG(ERROR) << "could not create dumper";
    return false;
  }
  LOG(INFO) << "application is " << application_name << "\ndumps at " << dump_folder;
  if (sender_)
    LOG(INFO) << "checkpoint is " << checkpoint << "\nserver is " << upload_address_ << "\nmaximum "
              << max_reports << " reports/day"
              << "\nreporter is " << reporter_tag_;
  if (!server_->Start()) {
    LOG(ERROR) << "could not start dumper";
    return false;
  }
  return true;
}

int CrashService::ProcessingLoop() {
  {
    std::unique_lock lock(quit_lock_);
    quit_signal_.wait(lock, [this] { return quit_; });
  }
  LOG(INFO) << "session ending..";
  while (processing_ > 0) std::this_thread::sleep_for(50ms);
  LOG(INFO) << "clients connected :" << clients_connected_
            << "\nclients terminated :" << clients_terminated_
            << "\ndumps serviced :" << dumps_handled_ << "\ndumps reported :" << dumps_reported_;
  return 0;
}

void CrashService::OnClientConnected(int pid) {
  const Processing processing(processing_);
  LOG(INFO) << "client start. pid = " << pid;
  ++clients_connected_;
}

void CrashService::OnDumpWritten(os::CrashDump& dump) {
  const Processing processing(processing_);
  dump.keys["rept"] = reporter_tag_;

  // Only the browser may choose where its dump goes.
  const auto location = dump.keys.find(kDumpLocationKey);
  if (location != dump.keys.end() && dump.from_browser) {
    const std::filesystem::path folder = location->second;
    std::error_code error;
    if (!folder.is_absolute() || !MakeOwnFolder(folder)) {
      LOG(ERROR) << "could not use the dump location " << folder;
    } else if (std::filesystem::rename(dump.path, folder / dump.path.filename(), error); !error) {
      dump.path = folder / dump.path.filename();
    }
  }
  LOG(INFO) << "dump for pid = " << dump.pid << " is " << dump.path;

  std::string information;
  for (const auto& [name, value] : dump.keys) information += name + ":" + value + "\n";
  std::filesystem::path information_file = dump.path;
  if (!AppendToFile(information_file.replace_extension("txt"), information))
    LOG(ERROR) << "could not write custom info file";

  if (!sender_) return;
  try {
    std::thread([this, dump] { SendReport(dump); }).detach();
  } catch (const std::system_error&) {
    LOG(ERROR) << "could not queue job";
  }
}

void CrashService::SendReport(os::CrashDump dump) {
  std::string report_id = "<unsent>";
  for (const std::chrono::seconds delay : kAttemptDelays) {
    std::this_thread::sleep_for(delay);
    const std::lock_guard lock(sending_lock_);
    LOG(INFO) << "trying to send report for pid = " << dump.pid;
    std::string answered;
    const ReportSender::Result result =
        sender_->Send(upload_address_, dump.keys, dump.path, answered);
    bool done = true;
    switch (result) {
      case ReportSender::Result::kFailed:
        report_id = "<network issue>";
        done = false;
        break;
      case ReportSender::Result::kThrottled:
        report_id = "<throttled>";
        done = false;
        break;
      case ReportSender::Result::kRejected:
        report_id = "<rejected>";
        ++dumps_handled_;
        break;
      case ReportSender::Result::kAccepted: {
        ++dumps_reported_;
        ++dumps_handled_;
        // The id becomes one line of the log, whatever the server sent.
        std::erase(answered, '\r');
        std::erase(answered, '\n');
        report_id = answered;
        const std::string line = std::to_string(time(nullptr)) + "," + report_id + "\n";
        if (!AppendToFile(dump.path.parent_path() / "uploads.log", line))
          LOG(ERROR) << "could not write uploads.log";
        break;
      }
    }
    LOG(INFO) << "dump for pid =" << dump.pid << " crash2 id =" << report_id;
    if (done) break;
  }
  std::error_code error;
  if (!std::filesystem::remove(dump.path, error)) LOG(WARNING) << "could not delete " << dump.path;
}

void CrashService::OnClientExited(int pid) {
  const Processing processing(processing_);
  LOG(INFO) << "client end. pid = " << pid;
  ++clients_terminated_;
  if (clients_terminated_ != clients_connected_) return;
  // A moment for a client that is about to connect, and for an upload to finish.
  const auto check = [this] {
    std::this_thread::sleep_for(1s);
    const std::lock_guard lock(sending_lock_);
    if (clients_terminated_ != clients_connected_) return;
    LOG(INFO) << "zero clients. exiting";
    Quit();
  };
  try {
    std::thread(check).detach();
  } catch (const std::system_error&) {
    check();
  }
}

void CrashService::Quit() {
  const std::lock_guard lock(quit_lock_);
  quit_ = true;
  quit_signal_.notify_all();
}

}  // namespace ostrel::crash_reporter
