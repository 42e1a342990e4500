#pragma once

#include <QDBusUnixFileDescriptor>
#include <QString>
#include <functional>

// What logind offers to keep the system from sleeping, and to tell when it does.
namespace os::login_manager {

inline constexpr char kService[] = "org.freedesktop.login1";
inline constexpr char kPath[] = "/org/freedesktop/login1";
inline constexpr char kInterface[] = "org.freedesktop.login1.Manager";

enum class InhibitMode { kBlock, kDelay };

// `done` gets the lock, which holds while any copy of it is open. It is invalid when logind
// refused, or is not there.
void Inhibit(const QString& what, const QString& who, const QString& why, InhibitMode mode,
             std::function<void(QDBusUnixFileDescriptor lock)> done);

}  // namespace os::login_manager
