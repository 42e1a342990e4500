/*
 * Runs the delegate's startup hooks in order, then either the process it handles itself or the
 * browser. The browser client must be stored before BrowserMain, which creates its parts from it.
 * GetBrowserClient dereferences the same pointer, so it may be called only after that.
 */
#include "platform/content/content_main.h"

#include "platform/base/logging.h"
#include "platform/base/message_loop.h"
#include "platform/base/process.h"
#include "platform/base/startup_trace.h"
#include "platform/content/content_browser_client.h"
#include "platform/content/qt/engine.h"
#include "platform/ui/toolkit.h"

namespace content {
namespace {

ContentBrowserClient* g_browser_client = nullptr;

int BrowserMain() {
  base::MarkStartup("main");
  std::unique_ptr<BrowserMainParts> parts = g_browser_client->CreateBrowserMainParts();
  parts->PreEarlyInitialization();

  const std::unique_ptr<ui::Toolkit> toolkit = ui::Toolkit::Create();
  if (!toolkit) {
    LOG(ERROR) << "Cannot open the display. Set DISPLAY, or run under xvfb-run.";
    base::Exit(1);
  }
  base::MarkStartup("toolkit");
  base::MessageLoop loop;

  int exit_code = 0;
  parts->PreCreateThreads();
  parts->PreMainMessageLoopRun();
  parts->MainMessageLoopRun(exit_code);
  loop.Run();
  parts->PostMainMessageLoopRun();
  // The parts are destroyed before the engine shuts down, so their destructors must stay ahead of
  // Engine::Shutdown.
  parts.reset();
  Engine::Shutdown();
  return exit_code;
}

}  // namespace

ContentBrowserClient& GetBrowserClient() { return *g_browser_client; }

int ContentMain(ContentMainDelegate& delegate, std::string_view process_type) {
  delegate.BasicStartupComplete();
  delegate.PreSandboxStartup();
  delegate.SandboxInitialized(process_type);
  // Any returned code, even 0, ends ContentMain here. Without one, only an empty type goes on to
  // the browser.
  if (const std::optional<int> exit_code = delegate.RunProcess(process_type)) return *exit_code;
  if (!process_type.empty()) {
    LOG(ERROR) << "Unknown process type: " << process_type;
    return 1;
  }
  g_browser_client = &delegate.CreateContentBrowserClient();
  return BrowserMain();
}

}  // namespace content
