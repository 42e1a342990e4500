#include "platform/os/suspend_delay.h"

#include "platform/base/lifetime.h"
#include "platform/os/linux/login_manager.h"

namespace os {
namespace {

class LoginManagerDelay final : public SuspendDelay {
 public:
  LoginManagerDelay(const std::string& application, const std::string& reason) {
    // A lock that comes after this object has gone closes with the reply.
    login_manager::Inhibit(
        "sleep", QString::fromStdString(application), QString::fromStdString(reason),
        login_manager::InhibitMode::kDelay,
        lifetime_.Guard([this](QDBusUnixFileDescriptor lock) { lock_ = std::move(lock); }));
  }

 private:
  QDBusUnixFileDescriptor lock_;
  base::Lifetime lifetime_;
};

}  // namespace

std::unique_ptr<SuspendDelay> SuspendDelay::Create(const std::string& application,
                                                   const std::string& reason) {
  return std::make_unique<LoginManagerDelay>(application, reason);
}

}  // namespace os
