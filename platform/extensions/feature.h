#pragma once

#include <string>

#include "platform/base/gurl.h"
#include "platform/extensions/extension.h"

namespace base {
class CommandLine;
}

namespace extensions {

class FeatureTables;

enum class ContextType {
  kUnspecified,
  kBlessedExtension,
  kUnblessedExtension,
  kContentScript,
  kWebPage,
  kBlessedWebPage,
  kWebUI,
  kServiceWorker,
};

enum class Channel { kTrunk, kCanary, kDev, kBeta, kStable };
enum class SessionType { kUserless, kUnknown, kRegular, kKiosk, kAutoLaunchedKiosk };
enum class Platform { kChromeOS = 1, kMac, kWindows, kLinux };

// Who wants a feature, and in what kind of program.
struct FeatureQuestion {
  const FeatureTables& tables;
  const base::CommandLine& command_line;
  ContextType context;
  GURL url;
  const Extension* extension = nullptr;

  Channel channel = Channel::kStable;
  SessionType session_type = SessionType::kUnknown;
  Platform platform = Platform::kLinux;
};

// The first condition that a question fails.
enum class Availability {
  kAvailable,
  kInvalidPlatform,
  kUnsupportedChannel,
  kMissingCommandLineSwitch,
  kInvalidSessionType,
  kInvalidType,
  kFoundInBlacklist,
  kNotFoundInWhitelist,
  kInvalidLocation,
  kInvalidManifestVersion,
  kInvalidContext,
  kInvalidUrl,
  kNotPresent,
};

// An API namespace or function, a manifest key, a permission or a behaviour, and who may have it.
class Feature {
 public:
  virtual ~Feature() = default;

  virtual const std::string& name() const = 0;
  // Whether a dotted name stands for itself, rather than for a member of another feature.
  virtual bool no_parent() const = 0;
  // Whether scripts get no binding for it.
  virtual bool is_internal() const = 0;

  virtual Availability GetAvailability(const FeatureQuestion& question) const = 0;

  bool IsAvailable(const FeatureQuestion& question) const {
    return GetAvailability(question) == Availability::kAvailable;
  }
};

}  // namespace extensions
