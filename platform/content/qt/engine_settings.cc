#include "platform/content/qt/engine_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <QtGlobal>
#include <algorithm>

#include "platform/base/command_line.h"
#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/path_service.h"
#include "platform/base/strings.h"
#include "platform/content/cdm_registry.h"
#include "platform/content/content_client.h"
#include "platform/content/qt/devtools/devtools_socket.h"
#include "platform/content/qt/network/pac_script_url.h"
#include "platform/content/qt/spelling/dictionaries.h"

namespace content {
namespace {

constexpr char kSwitchesVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char kDevToolsVariable[] = "QTWEBENGINE_REMOTE_DEBUGGING";
constexpr char kDictionariesVariable[] = "QTWEBENGINE_DICTIONARIES_PATH";
constexpr char kProcessVariable[] = "QTWEBENGINEPROCESS_PATH";
constexpr char kFatalOnly[] = "3";
constexpr char kChildExecutable[] = "halvek_engine";

constexpr std::string_view kWithheldSwitches[] = {
    // The runtime's own, which mean nothing or something else to the engine.
    "debug",
    "debug-brk",
    "inspect",
    "inspect-brk",
    "source-root",
    "type",
    "user-data-dir",
    // These would take the DevTools server away from the private channel; the port opens it to
    // outside clients beside it instead.
    "remote-debugging-address",
    "remote-debugging-pipe",
    "remote-debugging-port",
    // These would overrule the proxies of sessions.
    "no-proxy-server",
    "proxy-auto-detect",
    "proxy-bypass-list",
    "proxy-pac-url",
    "proxy-server",
};

// The engine writes the net log, once for all profiles, but keeps quiet when it cannot.
void CheckNetLogFile(const base::CommandLine& command_line) {
  const std::string path = command_line.GetSwitchValue("log-net-log");
  if (!path.empty() && !base::ScopedFd(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)))
    LOG(ERROR) << "Could not open file: " << path << "for net logging";
}

std::string EngineSwitches() {
  base::CommandLine command_line = base::CommandLine::ForCurrentProcess();
  CheckNetLogFile(command_line);
  if (command_line.HasSwitch("remote-debugging-port"))
    ListenForDevToolsClients(
        RemoteDebuggingPort(command_line.GetSwitchValue("remote-debugging-port")));
  for (const CdmInfo& cdm : CdmRegistry::GetAllRegisteredCdms())
    if (cdm.type == "Widevine") command_line.AppendSwitch("widevine-path", cdm.path.string());
  command_line.AppendSwitch("site-per-process");
  command_line.AppendSwitch("disable-background-networking");

  ContentClient::Schemes schemes;
  GetContentClient().AddAdditionalSchemes(schemes);
  command_line.AppendSwitch("unsafely-treat-insecure-origin-as-secure",
                            base::Join(schemes.secure_origins, ","));
  // The engine complains of the private channel's socket, and of much else that nobody can mend.
  if (!command_line.HasSwitch("enable-logging") && !command_line.HasSwitch("log-level"))
    command_line.AppendSwitch("log-level", kFatalOnly);
  if (geteuid() == 0) command_line.AppendSwitch("no-sandbox");  // It cannot start for root.
  // No mapping may keep the engine from its PAC scripts.
  for (const char* name : {"host-resolver-rules", "host-rules"}) {
    if (command_line.HasSwitch(name))
      command_line.AppendSwitch(
          name, command_line.GetSwitchValue(name) + ",EXCLUDE " + PacScriptUrl::kHost);
  }

  std::string text;
  for (const auto& [name, value] : command_line.switches()) {
    if (std::ranges::count(kWithheldSwitches, name)) continue;
    std::string argument = "--" + name + (value.empty() ? "" : "=" + value);
    // The engine reads the text as a C string, so a NUL would drop every switch after it.
    if (argument.find('\0') != std::string::npos) {
      LOG(ERROR) << "The engine is not given a switch with a NUL: --" << name.c_str();
      continue;
    }
    std::erase(argument, '"');  // Qt knows no way to escape one.
    text += '"' + argument + "\" ";
  }
  return text;
}

// Drops Qt's listing of the switches, its belief that the DevTools server has failed, and its
// wish to know every scheme at start-up, which only standard ones need.
void SilenceQt() {
  static const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtInfoMsg || message.startsWith("Couldn't start the inspector server") ||
            message.startsWith("Please register the custom scheme"))
          return;
        previous(type, context, message);
      });
}

// The smaller executable beside this one, which the loader binds in half the time. The engine waits
// for its first child as it starts.
std::filesystem::path ChildExecutable() {
  const std::filesystem::path child = base::ExecutablePath().parent_path() / kChildExecutable;
  return access(child.c_str(), X_OK) == 0 ? child : base::ExecutablePath();
}

bool g_applied = false;

}  // namespace

bool ScopedEngineSettings::HaveBeenApplied() { return g_applied; }

ScopedEngineSettings::ScopedEngineSettings() {
  g_applied = true;
  SilenceQt();
  qputenv(kSwitchesVariable, EngineSwitches().c_str());
  qputenv(kDevToolsVariable,
          base::StringPrintf("%s:%d", kDevToolsServerHost, kDevToolsServerPort).c_str());
  qputenv(kDictionariesVariable, Dictionaries::folder().c_str());
  // See RunEngineProcess.
  qputenv(kProcessVariable, ChildExecutable().c_str());
}

ScopedEngineSettings::~ScopedEngineSettings() {
  qunsetenv(kSwitchesVariable);
  qunsetenv(kDevToolsVariable);
  qunsetenv(kDictionariesVariable);
  qunsetenv(kProcessVariable);
}

}  // namespace content
