#include "platform/content/qt/engine_settings.h"

#include <unistd.h>

#include <QtGlobal>
#include <algorithm>

#include "platform/base/command_line.h"
#include "platform/base/strings.h"
#include "platform/content/content_client.h"
#include "platform/content/qt/devtools_socket.h"

namespace content {
namespace {

constexpr char kSwitchesVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char kDevToolsVariable[] = "QTWEBENGINE_REMOTE_DEBUGGING";
constexpr char kFatalOnly[] = "3";

constexpr std::string_view kWithheldSwitches[] = {
    // The runtime's own, which mean nothing or something else to the engine.
    "debug",
    "debug-brk",
    "inspect",
    "inspect-brk",
    "source-root",
    "type",
    "user-data-dir",
    // These would take the DevTools server away from the private channel.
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

std::string EngineSwitches() {
  base::CommandLine command_line = base::CommandLine::ForCurrentProcess();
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

  std::string text;
  for (const auto& [name, value] : command_line.switches()) {
    if (std::ranges::count(kWithheldSwitches, name)) continue;
    std::string argument = "--" + name + (value.empty() ? "" : "=" + value);
    std::erase(argument, '"');  // Qt knows no way to escape one.
    text += '"' + argument + "\" ";
  }
  return text;
}

// Drops Qt's listing of the switches, and its belief that the DevTools server has failed.
void SilenceQt() {
  static const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtInfoMsg || message.startsWith("Couldn't start the inspector server")) return;
        previous(type, context, message);
      });
}

}  // namespace

ScopedEngineSettings::ScopedEngineSettings() {
  SilenceQt();
  qputenv(kSwitchesVariable, EngineSwitches().c_str());
  qputenv(kDevToolsVariable,
          base::StringPrintf("%s:%d", kDevToolsServerHost, kDevToolsServerPort).c_str());
}

ScopedEngineSettings::~ScopedEngineSettings() {
  qunsetenv(kSwitchesVariable);
  qunsetenv(kDevToolsVariable);
}

}  // namespace content
