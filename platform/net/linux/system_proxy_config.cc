/*
 * Reads the proxy settings of the desktop or the environment into a ProxyConfig. Create chooses
 * the source by XDG_CURRENT_DESKTOP: KDE's file, GNOME's GSettings or the environment's variables.
 * Both desktop classes derive from EnvironmentConfig and turn to its Read when their own mode
 * names neither a script nor servers. Read looks everything up afresh, while the callback carries
 * no settings, so its receiver has to call Read again. The plain environment reader never calls
 * back.
 */
#include "platform/net/system_proxy_config.h"

#include <gio/gio.h>

#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <map>

#include "platform/base/files.h"
#include "platform/base/process.h"
#include "platform/base/strings.h"

namespace net {
namespace {

using Matching = ProxyBypassRules::Matching;
using Scheme = ProxyServer::Scheme;

constexpr size_t kMaxSettingsSize = 1 << 20;

constexpr char kAutoDetectUrl[] = "http://wpad/wpad.dat";

// A text that FromUri does not accept gives an empty list, not an error.
ProxyList ListOf(std::string_view uri, Scheme default_scheme = Scheme::kHttp) {
  const std::optional<ProxyServer> server = ProxyServer::FromUri(uri, default_scheme);
  return server ? ProxyList{*server} : ProxyList();
}

// An empty `location` asks the network where the script is.
ProxyConfig FromScript(const std::string& location) {
  if (location.empty()) return {.pac_url = GURL(kAutoDetectUrl)};
  return {.pac_url = GURL(location.starts_with('/') ? "file://" + location : location)};
}

// The name as given comes first, and its upper-case form is asked only if that has no value:
// http_proxy, then HTTP_PROXY.
std::optional<std::string> Variable(const std::string& name) {
  const auto value = base::GetEnvironmentVariable(name.c_str());
  return value ? value : base::GetEnvironmentVariable(base::ToUpperAscii(name).c_str());
}

class EnvironmentConfig : public SystemProxyConfig {
 public:
  ProxyConfig Read() const override {
    // When auto_proxy has a value, the other variables are not read, no_proxy included.
    if (const auto location = Variable("auto_proxy")) return FromScript(*location);
    ProxyConfig config{.for_http = ListOf(Variable("http_proxy").value_or("")),
                       .for_https = ListOf(Variable("https_proxy").value_or("")),
                       .fallback = ListOf(Variable("all_proxy").value_or(""))};
    config.bypass_rules.Add(Variable("no_proxy").value_or(""), Matching::kSuffix);
    return config;
  }
};

class GnomeConfig : public EnvironmentConfig {
 public:
  // g_settings_new ends the program if the schema is not installed, so this has to be true before
  // a GnomeConfig is made.
  static bool IsAvailable() {
    GSettingsSchemaSource* const source = g_settings_schema_source_get_default();
    g_autoptr(GSettingsSchema) schema =
        source ? g_settings_schema_source_lookup(source, kSchema, true) : nullptr;
    return schema != nullptr;
  }

  // An object's signal covers only its own keys, so the three children are connected as well as
  // the root.
  explicit GnomeConfig(std::function<void()> on_change) : on_change_(std::move(on_change)) {
    for (GSettings* settings : {root_, http_, https_, socks_})
      g_signal_connect_swapped(settings, "changed", G_CALLBACK(&OnChanged), this);
  }

  ~GnomeConfig() override {
    for (GSettings* settings : {root_, http_, https_, socks_}) {
      // The handlers hold a bare `this`. They are cut before the reference is dropped, since the
      // settings object may live on if something else holds it.
      g_signal_handlers_disconnect_by_data(settings, this);
      g_object_unref(settings);
    }
  }

  ProxyConfig Read() const override {
    const std::string mode = Text(root_, "mode");
    if (mode == "auto") return FromScript(Text(root_, "autoconfig-url"));
    // Any mode but "auto" and "manual", so "none" too, leaves the choice to the environment.
    if (mode != "manual") return EnvironmentConfig::Read();

    ProxyConfig config{.for_http = Server(http_, Scheme::kHttp),
                       .for_https = Server(https_, Scheme::kHttp),
                       .fallback = Server(socks_, Scheme::kSocks5)};
    // The array ends with a null pointer, which stops the loop, and g_auto frees it together with
    // its strings.
    g_auto(GStrv) hosts = g_settings_get_strv(root_, "ignore-hosts");
    for (char** host = hosts; *host; ++host) config.bypass_rules.Add(*host);
    return config;
  }

 private:
  static constexpr char kSchema[] = "org.gnome.system.proxy";

  // The swapped connection passes the object as the first argument, which is why a static function
  // can take `self` here.
  static void OnChanged(GnomeConfig* self) { self->on_change_(); }

  static std::string Text(GSettings* settings, const char* key) {
    // The caller owns this string; the returned std::string is a copy made before g_autofree
    // releases it.
    g_autofree char* text = g_settings_get_string(settings, key);
    return text;
  }

  static ProxyList Server(GSettings* settings, Scheme scheme) {
    const int port = g_settings_get_int(settings, "port");
    // Port 0 counts as unset and is left off: "proxy.test" with 8080 gives "proxy.test:8080", with
    // 0 just "proxy.test".
    return ListOf(Text(settings, "host") + (port ? ':' + std::to_string(port) : ""), scheme);
  }

  const std::function<void()> on_change_;
  // Declared before the children, which are obtained from it during initialization.
  GSettings* const root_ = g_settings_new(kSchema);
  GSettings* const http_ = g_settings_get_child(root_, "http");
  GSettings* const https_ = g_settings_get_child(root_, "https");
  GSettings* const socks_ = g_settings_get_child(root_, "socks");
};

class KdeConfig : public EnvironmentConfig {
 public:
  // The file is replaced rather than changed, so it is the folder that is watched.
  explicit KdeConfig(std::function<void()> on_change) : watcher_({folder_}) {
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, std::move(on_change));
  }

  ProxyConfig Read() const override {
    // Not const, because operator[] inserts an empty value for a missing key, and so absent
    // settings read as empty.
    std::map<std::string, std::string> settings = ReadSettings();
    const std::string type = settings["ProxyType"];
    // Type 2 names a script, 3 looks for one on the network and 1 lists servers; anything else, or
    // no type, goes to the environment.
    if (type == "2") return FromScript(settings["Proxy Config Script"]);
    if (type == "3") return FromScript("");
    if (type != "1") return EnvironmentConfig::Read();

    // A space may stand before the port.
    const auto server = [&](const char* key, Scheme scheme) {
      // "proxy.test 8080" becomes "proxy.test:8080".
      return ListOf(base::Join(base::SplitList(settings[key], " "), ":"), scheme);
    };
    ProxyConfig config{.for_http = server("httpProxy", Scheme::kHttp),
                       .for_https = server("httpsProxy", Scheme::kHttp),
                       .fallback = server("socksProxy", Scheme::kSocks5)};
    config.bypass_rules.Add(settings["NoProxyFor"], Matching::kSuffix);
    return config;
  }

 private:
  // The line "httpProxy[$e]=proxy.test 8080" is stored under "httpProxy". If a key occurs twice,
  // the later line wins. A file without readable contents gives an empty map, which leads Read to
  // the environment.
  std::map<std::string, std::string> ReadSettings() const {
    const std::string text = base::ReadFile(folder_.toStdString() + "/kioslaverc", kMaxSettingsSize)
                                 .contents.value_or("");
    std::map<std::string, std::string> settings;
    bool in_section = false;
    for (const std::string& line : base::SplitList(text, "\n")) {
      // Each section header sets the flag anew, so keys of the same name in other sections are
      // passed over.
      if (line.starts_with('[')) in_section = line.starts_with("[Proxy Settings]");
      // A key may carry options: "httpProxy[$e]=".
      if (const size_t equals = line.find('='); in_section && equals != line.npos)
        settings[line.substr(0, line.find_first_of("[="))] = line.substr(equals + 1);
    }
    return settings;
  }

  // Declared before watcher_, whose initializer uses it.
  const QString folder_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  QFileSystemWatcher watcher_;
};

}  // namespace

// Where the desktop's settings name no proxy, the environment's variables still count.
std::unique_ptr<SystemProxyConfig> SystemProxyConfig::Create(std::function<void()> on_change) {
  const std::string desktops = base::GetEnvironmentVariable("XDG_CURRENT_DESKTOP").value_or("");
  // The variable may list several names, so KDE is searched for within it.
  if (desktops.find("KDE") != desktops.npos)
    return std::make_unique<KdeConfig>(std::move(on_change));
  // Any other named desktop uses GNOME's settings if their schema is installed.
  if (!desktops.empty() && GnomeConfig::IsAvailable())
    return std::make_unique<GnomeConfig>(std::move(on_change));
  return std::make_unique<EnvironmentConfig>();
}

}  // namespace net
