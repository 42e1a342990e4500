/*
 * Turns loaded extensions into JavaScript source that the engine runs in the documents of a base
 * context. Each load or unload updates two maps, pages_ with the description for the extension's
 * own pages and worlds_ with the source for its content scripts, and then Publish builds the full
 * list of worlds from them. The script files are read from the application's archive on first use
 * and kept. Descriptions go into the source as JSON, as arguments of a call to the script's
 * function.
 */
#include "halvek/browser/extensions/user_script_master.h"

#include "halvek/browser/halvek_browser_context.h"
#include "ostrel/common/asar/asar_util.h"
#include "ostrel/common/extensions/ostrel_features.h"
#include "ostrel/common/resources_path.h"
#include "platform/base/command_line.h"
#include "platform/base/logging.h"
#include "platform/content/extension_resources.h"

namespace extensions {
namespace {

// 1 << 20 is 1,048,576 bytes, the limit given for reading one script.
constexpr size_t kMaxSourceSize = 1 << 20;

std::string ReadSource(std::string_view name) {
  const auto path = ostrel::GetResourcesPath() / "lumeth.asar" / "renderer" / "extensions" /
                    (std::string(name) + ".js");
  base::ReadFileResult read = asar::ReadFileToString(path, kMaxSourceSize);
  // A failed read is logged and gives an empty source. The functions below keep the result for the
  // life of the process, so the read is not tried again.
  if (!read.contents) LOG(ERROR) << "Could not read " << path << ": " << read.error;
  return std::move(read.contents).value_or("");
}

const std::string& ContentScriptsSource() {
  static const std::string& source = *new std::string(ReadSource("content_scripts"));
  return source;
}

const std::string& PagesSource() {
  static const std::string& source = *new std::string(ReadSource("pages"));
  return source;
}

const std::string& ApiSource() {
  static const std::string& source = *new std::string(ReadSource("api"));
  return source;
}

base::Value PatternsValue(const std::vector<URLPattern>& patterns) {
  base::Value list = base::Value::array();
  for (const URLPattern& pattern : patterns) {
    list.push_back({{"scheme", pattern.scheme()},
                    {"host", pattern.host()},
                    {"subdomains", pattern.match_subdomains()},
                    {"port", pattern.port() ? base::Value(*pattern.port()) : base::Value()},
                    {"path", pattern.path()}});
  }
  return list;
}

std::string_view RunAtName(ContentScript::RunAt run_at) {
  switch (run_at) {
    case ContentScript::RunAt::kDocumentStart:
      return "document_start";
    case ContentScript::RunAt::kDocumentEnd:
      return "document_end";
    case ContentScript::RunAt::kDocumentIdle:
      break;
  }
  return "document_idle";
}

// What a page can load of the extension.
std::string WebAccessibleBase(const Extension& extension) {
  return std::string(content::kWebAccessibleScheme) + "://" + extension.id + "/";
}

// Style sheets name the extension's files by the URLs that pages can load.
std::string ForPages(const Extension& extension, std::string css) {
  const std::string own = extension.url().spec();
  const std::string base = WebAccessibleBase(extension);
  // The search goes on behind each replacement, so inserted text is never searched again.
  for (size_t at = 0; (at = css.find(own, at)) != std::string::npos; at += base.size())
    css.replace(at, own.size(), base);
  return css;
}

base::Value ScriptsValue(const Extension& extension) {
  base::Value scripts = base::Value::array();
  for (const ContentScript& script : extension.content_scripts) {
    base::Value js = base::Value::array();
    // Names and sources pair up by index and stop at the shorter list: three names with two
    // sources give two entries.
    for (size_t i = 0; i < script.js_sources.size() && i < script.js.size(); ++i) {
      js.push_back(
          {{"url", extension.GetResourceURL(script.js[i]).spec()}, {"code", script.js_sources[i]}});
    }
    scripts.push_back({{"matches", PatternsValue(script.matches)},
                       {"exclude_matches", PatternsValue(script.exclude_matches)},
                       {"include_globs", script.include_globs},
                       {"exclude_globs", script.exclude_globs},
                       {"js", std::move(js)},
                       {"css",
                        [&] {
                          base::Value css = base::Value::array();
                          for (const std::string& sheet : script.css_sources)
                            css.push_back(ForPages(extension, sheet));
                          return css;
                        }()},
                       {"run_at", RunAtName(script.run_at)},
                       {"all_frames", script.all_frames},
                       {"match_about_blank", script.match_about_blank}});
  }
  return scripts;
}

}  // namespace

UserScriptMaster& UserScriptMaster::Get(content::BrowserContext& context) {
  // Off-the-record contexts share the master of their original profile, so both see the same
  // extensions.
  auto& base = halvek::HalvekBrowserContext::FromBrowserContext(context).GetOriginalProfile();
  if (auto* master = base.GetUserData<UserScriptMaster>()) return *master;
  return base.SetUserData(std::make_unique<UserScriptMaster>(base));
}

namespace {

// The namespaces that the feature tables give the extension's contexts of that kind.
base::Value AvailableNamespaces(const Extension& extension, std::string_view kind) {
  const FeatureTables& tables = ostrel::GetFeatureTables();
  // Any kind other than "page" is asked about as a content script.
  const FeatureQuestion question{
      .tables = tables,
      .command_line = base::CommandLine::ForCurrentProcess(),
      .context = kind == "page" ? ContextType::kBlessedExtension : ContextType::kContentScript,
      .url = extension.url(),
      .extension = &extension};
  base::Value names = base::Value::array();
  for (const char* name : {"extension", "i18n", "ipcRenderer", "management", "management.getAll",
                           "runtime", "storage", "webRequest"}) {
    // A name missing from the tables is left out just like one that is not available, so a new
    // namespace has to be both in this list and in the tables.
    const Feature* const feature = tables.GetFeature("api", name);
    if (feature && feature->IsAvailable(question)) names.push_back(name);
  }
  return names;
}

}  // namespace

base::Value UserScriptMaster::Describe(const Extension& extension, std::string_view kind) {
  return {{"id", extension.id},
          {"namespaces", AvailableNamespaces(extension, kind)},
          {"manifest", extension.manifest},
          {"kind", kind},
          {"messages", extension.messages},
          {"uiLanguage", extension.ui_locale.empty() ? "en" : extension.ui_locale}};
}

std::string UserScriptMaster::GetWorldSource(const Extension& extension) {
  if (extension.content_scripts.empty()) return {};
  base::Value told = Describe(extension, "content");
  told["resourceBase"] = WebAccessibleBase(extension);
  const base::Value description = {{"description", std::move(told)},
                                   {"scripts", ScriptsValue(extension)}};
  // The script file has to hold a function expression: it is called with the JSON description
  // first and the API source, itself an expression, second. The sourceURL comment names the code
  // for developer tools and needs the line break before it, since it runs to the end of its line.
  return "(" + ContentScriptsSource() + ")(" + base::ToJson(description) + ", (" + ApiSource() +
         "));\n//# sourceURL=" + extension.GetResourceURL("_content_scripts.js").spec();
}

UserScriptMaster::UserScriptMaster(content::BrowserContext& base_context) : context_(base_context) {
  ExtensionRegistry::Get(context_).AddObserver(this);
}

UserScriptMaster::~UserScriptMaster() {
  if (auto* registry = context_.GetUserData<ExtensionRegistry>()) registry->RemoveObserver(this);
}

// The pages' world comes first, with what every loaded extension's pages are told.
void UserScriptMaster::Publish() {
  // Starts as a dictionary so that having no extensions still puts "{}" into the source, not null.
  base::Value pages = base::DictionaryValue();
  for (const auto& [id, description] : pages_) pages[id] = description;
  std::vector<content::IsolatedWorld> worlds;
  // Here the API comes first and the data second, the reverse of GetWorldSource, so the two
  // scripts cannot be called alike.
  worlds.push_back({.source = "(" + PagesSource() + ")((" + ApiSource() + "), " +
                              base::ToJson(pages) +
                              ");\n//# sourceURL=chrome-extension://_pages.js"});
  for (const auto& [id, world] : worlds_) worlds.push_back(world);
  // The whole list is handed over each time, built from the two maps, so a change to them has no
  // effect until Publish runs.
  content::SetIsolatedWorlds(context_, std::move(worlds));
}

void UserScriptMaster::OnExtensionLoaded(const Extension& extension) {
  pages_[extension.id] = Describe(extension, "page");
  // An extension without content scripts gets no world, but its pages are described all the same.
  if (std::string source = GetWorldSource(extension); !source.empty())
    worlds_[extension.id] = {.name = extension.id, .source = std::move(source)};
  Publish();
}

void UserScriptMaster::OnExtensionUnloaded(const Extension& extension, UnloadedExtensionReason) {
  pages_.erase(extension.id);
  // Erasing an id that never had a world does nothing.
  worlds_.erase(extension.id);
  Publish();
}

}  // namespace extensions
