#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "ostrel/common/crash_reporter/report_sender.h"
#include "platform/os/crash_server.h"

namespace ostrel::crash_reporter {

// Writes the dumps of one application's crashed processes, keeps what each dump was told beside
// it, and uploads it. It ends by itself about a second after its last client.
class CrashService {
 public:
  CrashService();

  bool Initialize(const std::string& application_name,
                  const std::filesystem::path& operating_folder,
                  const std::filesystem::path& default_dump_folder);
  // Until the last client has gone; answers the exit code.
  int ProcessingLoop();

 private:
  void OnClientConnected(int pid);
  void OnDumpWritten(os::CrashDump& dump);
  void OnClientExited(int pid);
  void SendReport(os::CrashDump dump);
  void Quit();

  std::unique_ptr<os::CrashServer> server_;
  std::unique_ptr<ReportSender> sender_;
  std::string reporter_tag_;
  std::string upload_address_;

  std::atomic<int> clients_connected_ = 0;
  std::atomic<int> clients_terminated_ = 0;
  std::atomic<int> dumps_handled_ = 0;
  std::atomic<int> dumps_reported_ = 0;
  std::atomic<int> processing_ = 0;

  std::mutex sending_lock_;  // Held by each upload, the exit check and destruction.
  std::mutex quit_lock_;
  std::condition_variable quit_signal_;
  bool quit_ = false;
};

}  // namespace ostrel::crash_reporter
