#pragma once

#include <optional>
#include <string_view>

namespace content {

class ContentBrowserClient;

// The embedder's part in starting a process. The hooks run in this order. The browser process has
// the empty type.
class ContentMainDelegate {
 public:
  virtual void BasicStartupComplete() = 0;
  virtual void PreSandboxStartup() {}
  virtual void SandboxInitialized(std::string_view process_type) {}

  // The exit code, if the type is one of the embedder's own.
  virtual std::optional<int> RunProcess(std::string_view process_type) { return std::nullopt; }

  // The delegate keeps the client.
  virtual ContentBrowserClient& CreateContentBrowserClient() = 0;

 protected:
  ~ContentMainDelegate() = default;
};

// Runs the process to its end and answers its exit code. The engine's own child processes go to
// RunEngineProcess instead.
int ContentMain(ContentMainDelegate& delegate, std::string_view process_type);

// Whether the type is that of one of the engine's own child processes, which this executable runs
// when the engine starts it.
bool IsEngineProcessType(std::string_view process_type);

// Runs one of the engine's child processes to its end and answers its exit code.
int RunEngineProcess(int argc, const char** argv);

}  // namespace content
