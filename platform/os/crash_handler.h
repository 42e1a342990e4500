#pragma once

#include <span>
#include <string>

namespace os {

// A name and a value that travel with this process's dumps.
struct CrashKey {
  std::string name;
  std::string value;
};

enum class AfterDump {
  kEnd,             // The process ends as the signal would end it, but leaves no core file.
  kSystemHandling,  // The system's own handling follows, such as a core file.
};

// Has a crash of this process written down by the crash service, outside the process. The browser
// makes an endpoint before any child starts; each child connects to it as it starts, and the
// service, once started, takes the endpoint over. A process that crashes while no service runs
// ends at once.
class CrashHandler {
 public:
  // In the browser, before the engine starts children: makes the endpoint in a private folder and
  // names it in the environment that children inherit.
  static bool CreateEndpoint();

  // Connects to the endpoint that the environment names and catches crash signals from then on.
  // Calls after the first replace the keys and the handling.
  static bool Install(std::span<const CrashKey> keys, AfterDump after);

  // In the browser: starts this executable as the crash service with these arguments, handing it
  // the endpoint. Answers false when there is no endpoint or the service did not start.
  static bool StartService(std::span<const std::string> arguments);

  // Whether Install has caught the signals.
  static bool IsInstalled();
};

}  // namespace os
