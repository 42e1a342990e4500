#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace os {

// A minidump that the server wrote for a crashed process.
struct CrashDump {
  int pid = 0;
  bool from_browser = false;  // The process that started the service.
  std::filesystem::path path;
  std::map<std::string, std::string> keys;  // As the client gave them, made valid UTF-8.
};

// Serves the endpoint that the browser handed to this process: each crashing process of the
// browser's tree gets its minidump written into the dump folder. Callbacks run on the server's
// own thread, one at a time.
class CrashServer {
 public:
  struct Callbacks {
    std::function<void(int pid)> client_connected;
    // The crashed process goes on once this returns.
    std::function<void(CrashDump& dump)> dump_written;
    std::function<void(int pid)> client_exited;
  };

  // Null when this process was not handed an endpoint.
  static std::unique_ptr<CrashServer> Create(std::filesystem::path dump_folder,
                                             Callbacks callbacks);
  virtual ~CrashServer() = default;

  virtual bool Start() = 0;
};

}  // namespace os
