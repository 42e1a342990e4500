/*
 * Follows an extension from its folder to the files it serves: the id, the manifest, the files and
 * messages the manifest refers to, then the rules on processes and on who may load what. Manifests
 * are mostly written as JSON text and go through Create, and a real folder is made only where
 * files are read or checked. Loading reports a fault as a text, with an empty one from the later
 * checks meaning success, so the tests compare messages instead of codes. The process rules are
 * asked directly, with a registry of two made-up extensions.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "halvek/browser/extensions/extension_id.h"
#include "halvek/browser/extensions/extension_loader.h"
#include "halvek/browser/extensions/extension_protocols.h"
#include "halvek/browser/extensions/ostrel_browser_client_extensions_part.h"
#include "halvek/browser/extensions/ostrel_management_api_delegate.h"
#include "platform/base/files.h"

namespace extensions {
namespace {

// A folder with the files given, removed at the end.
class ExtensionFolder {
 public:
  // The folder exists as long as this object does, so a test has to keep the object in a variable
  // while it uses the path.
  explicit ExtensionFolder(std::initializer_list<std::pair<std::string, std::string>> files)
      : path_(*base::CreateTemporaryDirectory("extension")) {
    for (const auto& [name, contents] : files) {
      // A stream creates no folders, so names such as "_locales/en/messages.json" need theirs made
      // first.
      std::filesystem::create_directories((path_ / name).parent_path());
      std::ofstream(path_ / name) << contents;
    }
  }
  ~ExtensionFolder() { base::RemoveTree(path_); }

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

base::Value Manifest(std::string_view json) { return base::Value::parse(json); }

// The default folder is not created by these tests. It still matters, because a manifest without a
// key gets its id from this path.
ExtensionResult Create(std::string_view manifest,
                       const std::filesystem::path& folder = "/tmp/ext") {
  return CreateExtension(folder, Extension::Location::kUnpacked, Manifest(manifest), 0);
}

TEST(ExtensionIdTest, ComesFromTheKeyOrElseThePath) {
  // The space inside the key makes no difference: the manifest below has the same key without it
  // and gets the same id.
  EXPECT_EQ(GenerateIdFromKey("aGVs bG8="), "cmpcenlkfplakdaocgoidlckmfljocjo");
  EXPECT_FALSE(GenerateIdFromKey("not base64!"));
  EXPECT_FALSE(GenerateIdFromKey(""));
  EXPECT_EQ(GenerateIdForPath("/tmp/ext"), "lcfjooiecahccmjaipimfaidcnaihadb");
  // An id is 32 letters from "a" to "p". "halvek" is too short, and the last id fails by its final
  // "q" alone.
  EXPECT_TRUE(IdIsValid("lcfjooiecahccmjaipimfaidcnaihadb"));
  EXPECT_FALSE(IdIsValid("halvek"));
  EXPECT_FALSE(IdIsValid("lcfjooiecahccmjaipimfaidcnaihadq"));

  const auto keyed = Create(R"({"name": "a", "version": "1", "manifest_version": 2,
                                "key": "aGVsbG8="})");
  ASSERT_TRUE(keyed.extension) << keyed.error;
  // The key wins over the path, though the folder is the same as in the manifest that follows.
  EXPECT_EQ(keyed.extension->id, "cmpcenlkfplakdaocgoidlckmfljocjo");
  EXPECT_EQ(Create(R"({"name": "a", "version": "1", "manifest_version": 2})").extension->id,
            "lcfjooiecahccmjaipimfaidcnaihadb");
}

TEST(ExtensionLoaderTest, ReadsWhatTheManifestDeclares) {
  const auto result = Create(R"({
    "name": " Marker ", "version": "1.2.0.65535", "manifest_version": 2, "description": "d",
    "default_locale": "en", "incognito": "split",
    "permissions": ["storage", "http://127.0.0.1/*", "<all_urls>", "teleport"],
    "background": {"scripts": ["a.js", "b.js"], "persistent": false},
    "content_scripts": [{"matches": ["*://*/*"], "exclude_matches": ["http://x.test/*"],
                         "include_globs": ["*a?c*"], "js": ["c.js"], "css": ["c.css"],
                         "run_at": "document_start", "all_frames": true}],
    "web_accessible_resources": ["images/*.png"]})");
  ASSERT_TRUE(result.extension) << result.error;
  const Extension& extension = *result.extension;
  // The spaces around the name are trimmed.
  EXPECT_EQ(extension.name, "Marker");
  EXPECT_EQ(extension.version, "1.2.0.65535");
  EXPECT_EQ(extension.incognito, Extension::IncognitoMode::kSplit);
  // The "permissions" list is split up: "storage" stays a permission by name, while the two URL
  // patterns become host permissions. "teleport" is neither, which costs a warning and does not
  // stop the extension from loading.
  EXPECT_EQ(extension.permissions, std::set<std::string>{"storage"});
  EXPECT_EQ(extension.host_permissions.size(), 2u);
  EXPECT_EQ(
      extension.install_warnings,
      std::vector<std::string>{"Permission 'teleport' is unknown or URL pattern is malformed."});
  EXPECT_FALSE(extension.background_persistent);
  // Background scripts without a page of their own run in a page with this fixed name, whose
  // contents the protocol test below checks.
  EXPECT_EQ(extension.GetBackgroundURL().spec(),
            "chrome-extension://" + extension.id + "/_generated_background_page.html");
  // A pattern that names no port matches any, here 8080.
  EXPECT_TRUE(extension.HasHostPermission(GURL("http://127.0.0.1:8080/x")));

  ASSERT_EQ(extension.content_scripts.size(), 1u);
  const ContentScript& script = extension.content_scripts[0];
  EXPECT_EQ(script.run_at, ContentScript::RunAt::kDocumentStart);
  EXPECT_TRUE(script.all_frames);
  EXPECT_TRUE(script.MatchesURL(GURL("http://a.test/abc")));
  // The glob "*a?c*" wants a character between "a" and "c", so "abc" fits and "ac" does not.
  EXPECT_FALSE(script.MatchesURL(GURL("http://a.test/ac")));
  // This URL fits both the match pattern and the glob, but an excluded pattern overrules them.
  EXPECT_FALSE(script.MatchesURL(GURL("http://x.test/abc")));

  EXPECT_TRUE(extension.IsWebAccessible("/images/a.png"));
  EXPECT_FALSE(extension.IsWebAccessible("images/a.jpg"));
  // Being a content script does not open a file to web pages; only the listed resources are.
  EXPECT_FALSE(extension.IsWebAccessible("c.js"));
}

TEST(ExtensionLoaderTest, NamesTheFirstFaultOfAManifest) {
  // The keys that every manifest needs, so that a case built by `with` fails only by what it adds.
  constexpr char kBase[] = R"("name": "a", "version": "1", "manifest_version": 2)";
  const auto with = [&](std::string rest) { return "{" + std::string(kBase) + ", " + rest + "}"; };
  // Checking stops at the first fault, and the message names its place, counted from 0. With two
  // content scripts, the first lacking files and the second with a bad pattern, the error is about
  // 'content_scripts[0]'. A version part may not have a leading zero, as in "1.02", nor be 65536.
  // An empty "scripts" list still counts as given beside a "page".
  const std::pair<std::string, std::string> kCases[] = {
      {R"({"version": "1", "manifest_version": 2})",
       "Required value 'name' is missing or invalid."},
      {R"({"name": "a", "version": "1.02", "manifest_version": 2})",
       "Required value 'version' is missing or invalid. It must be between 1-4 dot-separated "
       "integers each between 0 and 65536."},
      {R"({"name": "a", "version": "1.65536", "manifest_version": 2})",
       "Required value 'version' is missing or invalid. It must be between 1-4 dot-separated "
       "integers each between 0 and 65536."},
      {R"({"name": "a", "version": "1"})",
       "The 'manifest_version' key must be present and set to 2 (without quotes)."},
      {with(R"("key": "?")"), "Invalid value for 'key'."},
      {with(R"("permissions": [1])"), "Invalid value for 'permissions[0]'."},
      {with(R"("background": {"page": "p.html", "scripts": []})"),
       "The background.page and background.scripts properties cannot be used at the same time."},
      {with(R"("content_scripts": {})"), "Invalid value for 'content_scripts'."},
      {with(R"("content_scripts": [{"js": ["a.js"]}])"),
       "Required value 'content_scripts[0].matches' is missing or invalid."},
      {with(R"("content_scripts": [{"matches": [], "js": ["a.js"]}])"),
       "Invalid value for 'content_scripts[0].matches'. There must be at least one match "
       "specified."},
      {with(R"("content_scripts": [{"matches": ["<all_urls>"]}, {"matches": ["nope"], "js": []}])"),
       "At least one js or css file is required for 'content_scripts[0]'."},
      {with(R"("content_scripts": [{"matches": ["<all_urls>"], "js": ["a"]},
                                   {"matches": ["*://*/*", "nope"], "js": ["a"]}])"),
       "Invalid value for 'content_scripts[1].matches[1]': Invalid pattern."},
      {with(R"("content_scripts": [{"matches": ["<all_urls>"], "js": ["a"], "run_at": "soon"}])"),
       "Invalid value for 'content_scripts[0].run_at'."},
      {with(R"("web_accessible_resources": [null])"),
       "Invalid value for 'web_accessible_resources[0]'."},
      {with(R"("incognito": "sometimes")"), "Invalid value for 'incognito'."},
  };
  for (const auto& [manifest, error] : kCases) EXPECT_EQ(Create(manifest).error, error) << manifest;
}

TEST(ExtensionLoaderTest, ReadsTheManifestFile) {
  EXPECT_EQ(LoadManifest("/nonexistent").error, "Manifest file is missing or unreadable");
  const ExtensionFolder broken({{"manifest.json", "{\"name\": "}});
  // Only the beginning is fixed here; what follows it is left open.
  EXPECT_TRUE(LoadManifest(broken.path()).error.starts_with("Manifest is not valid JSON.  "));
  // Valid JSON, but a list where an object is needed, which is a different error from text that
  // does not parse.
  const ExtensionFolder listed({{"manifest.json", "[]"}});
  EXPECT_EQ(LoadManifest(listed.path()).error, "Manifest file is invalid");
  // Both kinds of comment are accepted in a manifest.
  const ExtensionFolder commented({{"manifest.json", "// Mine\n{\"name\": \"a\" /* x */}"}});
  EXPECT_EQ(base::At(*LoadManifest(commented.path()).manifest, "name"), "a");
}

TEST(ExtensionLoaderTest, ValidatesTheFilesInsideTheFolder) {
  // The file exists, so a refusal of it comes from where it lies and not from its absence.
  const ExtensionFolder outside({{"secret.js", ""}});
  const ExtensionFolder folder({{"c.js", ""}, {"page.html", ""}});
  // The link itself is inside the folder and only its target is outside, so comparing names would
  // not be enough to refuse it.
  std::filesystem::create_symlink(outside.path() / "secret.js", folder.path() / "link.js");

  const auto validate = [&](std::string rest) {
    const auto result = Create(
        R"({"name": "a", "version": "1", "manifest_version": 2, )" + rest + "}", folder.path());
    // Gives the fault of either step, so an empty text means that the manifest was accepted and
    // its files were too.
    return result.extension ? ValidateExtension(*result.extension) : result.error;
  };
  // Climbs out of the folder and into its neighbour, by a relative path and without any link.
  const std::string escape =
      (std::filesystem::path("..") / outside.path().filename() / "secret.js");
  // Several files are checked in turn and the missing one is named: "c.js" passes, then "gone.js"
  // fails. The page "." leads to the folder itself, which is no file to load. An absolute path is
  // refused even where such a file exists.
  const std::pair<std::string, std::string> kCases[] = {
      {R"("content_scripts": [{"matches": ["<all_urls>"], "js": ["c.js"]}])", ""},
      {R"("content_scripts": [{"matches": ["<all_urls>"], "js": ["c.js", "gone.js"]}])",
       "Could not load javascript 'gone.js' for content script."},
      {R"("content_scripts": [{"matches": ["<all_urls>"], "js": ["link.js"]}])",
       "Could not load javascript 'link.js' for content script."},
      {R"("content_scripts": [{"matches": ["<all_urls>"], "js": [")" + escape + R"("]}])",
       "Could not load javascript '" + escape + "' for content script."},
      {R"("content_scripts": [{"matches": ["<all_urls>"], "css": ["/etc/passwd"]}])",
       "Could not load css '/etc/passwd' for content script."},
      {R"("background": {"page": "page.html"})", ""},
      {R"("background": {"page": "."})", "Could not load background page '.'."},
      {R"("background": {"scripts": ["c.js", "b.js"]})",
       "Could not load background script 'b.js'."},
  };
  for (const auto& [manifest, error] : kCases) EXPECT_EQ(validate(manifest), error) << manifest;
}

TEST(ExtensionLoaderTest, ReadsTheMessagesOfTheBestLocale) {
  const ExtensionFolder folder({
      {"_locales/en/messages.json", R"({
        "Greeting": {"message": "Hello, $Who$! $$1 is $1", "placeholders": {"who": {"content": "$1"}}},
        "colour": {"message": "red"}, "only_en": {"message": "english"}})"},
      {"_locales/de/messages.json",
       R"({"greeting": {"message": "Hallo"}, "colour": {"message": "rot"}})"},
  });
  // The pair takes a copy of the extension, since `created` ends with this call.
  const auto read = [&](std::string locale, std::string manifest = R"("default_locale": "en")") {
    auto created = Create(
        R"({"name": "a", "version": "1", "manifest_version": 2, )" + manifest + "}", folder.path());
    Extension& extension = *created.extension;
    const std::string error = ReadMessages(extension, locale);
    return std::pair{error, extension};
  };
  // There is no folder for "en-US", so the language alone is tried and "en" is used.
  const auto [error, english] = read("en-US");
  EXPECT_EQ(error, "");
  EXPECT_EQ(english.ui_locale, "en");
  // Message names are stored in lower case, and "$Who$" finds the placeholder "who" regardless of
  // case. Its content "$1" is put in as it stands; it and "$$1" are not resolved at this stage.
  EXPECT_EQ(english.messages.at("greeting"), "Hello, $1! $$1 is $1");
  EXPECT_EQ(english.messages.at("@@extension_id"), english.id);
  // A known message is replaced whatever its case, and an unknown one by nothing. The last
  // "__MSG_" has no closing underscores and therefore stays as text.
  EXPECT_EQ(LocalizeText(english, "p { color: __MSG_Colour__; } __MSG_gone__|__MSG_"),
            "p { color: red; } |__MSG_");

  const auto [_, german] = read("de_DE");
  EXPECT_EQ(german.ui_locale, "de");
  EXPECT_EQ(german.messages.at("colour"), "rot");
  // The German file lacks this message, so it comes from the default locale, while "colour" above
  // keeps its German text.
  EXPECT_EQ(german.messages.at("only_en"), "english");

  // The argument replaces the default_locale entry, so here the folder has _locales but the
  // manifest names no default.
  EXPECT_EQ(read("en", R"("description": "x")").first,
            "Localization used, but default_locale wasn't specified in the manifest.");
  EXPECT_EQ(read("en", R"("default_locale": "fr")").first,
            "Catalog file is missing for locale fr.");
  const ExtensionFolder plain({});
  auto created =
      Create(R"({"name": "a", "version": "1", "manifest_version": 2, "default_locale": "en"})",
             plain.path());
  EXPECT_EQ(ReadMessages(*created.extension, "en"),
            "Default locale was specified, but _locales subtree is missing.");
}

TEST(BrowserClientExtensionsPartTest, KeepsExtensionsToTheirOwnRenderersAndFiles) {
  using Part = OstrelBrowserClientExtensionsPart;
  // The two extensions differ only in their id and in whether they have a background script, which
  // some of the rules below depend on.
  const auto make = [](std::string id, bool background) {
    auto extension = std::make_shared<Extension>();
    extension->id = std::move(id);
    extension->web_accessible_resources = {"open/*"};
    if (background) extension->background_scripts = {"b.js"};
    return extension;
  };
  ExtensionRegistry registry;
  const auto a = make(std::string(32, 'a'), true);
  const auto b = make(std::string(32, 'b'), false);
  registry.AddEnabled(a);
  registry.AddEnabled(b);
  const GURL page_a = a->GetResourceURL("page.html"), open_a = a->GetResourceURL("open/x.png");
  const GURL site_b = b->url(), web("https://web.test/");

  // The second id is well formed but belongs to no extension in the registry.
  EXPECT_TRUE(Part::ShouldUseProcessPerSite(registry, page_a));
  EXPECT_FALSE(Part::ShouldUseProcessPerSite(
      registry, GURL("chrome-extension://" + std::string(32, 'c') + "/")));
  // An extension's URL is locked only when the flag is set; a web URL is locked even without it.
  EXPECT_FALSE(Part::ShouldLockToOrigin(a->url(), false));
  EXPECT_TRUE(Part::ShouldLockToOrigin(a->url(), true));
  EXPECT_TRUE(Part::ShouldLockToOrigin(web, false));

  // No value means that these rules leave the decision to others. Web pages and other extensions
  // may not open an ordinary page of `a`, but `a` may. For a web accessible file there is no
  // objection, hence no value. The id made of "c" is not registered, so there is nothing to
  // protect and the answer is true.
  const struct {
    GURL source, target;
    std::optional<bool> allowed;
  } kOpens[] = {
      {site_b, page_a, false},
      {web, page_a, false},
      {a->url(), page_a, true},
      {web, open_a, std::nullopt},
      {GURL("file:///x"), page_a, std::nullopt},
      {web, GURL("chrome-extension://" + std::string(32, 'c') + "/x"), true},
  };
  for (const auto& [source, target, allowed] : kOpens)
    EXPECT_EQ(Part::ShouldAllowOpenURL(registry, source, target), allowed)
        << source.spec() << " " << target.spec();

  // The set holds the ids of the extensions already in a process. A page of `a` needs a process
  // that holds `a`, and a web page needs one without extensions.
  EXPECT_FALSE(Part::IsSuitableHost({}, a->url()));
  EXPECT_FALSE(Part::IsSuitableHost({a->id}, web));
  EXPECT_TRUE(Part::IsSuitableHost({a->id}, a->url()));
  EXPECT_TRUE(Part::IsSuitableHost({}, web));

  // With 10 as the last argument, 4 is enough and 3 is not. `b` has no background script and is
  // refused even at 9.
  EXPECT_TRUE(Part::ShouldTryToUseExistingProcessHost(registry, page_a, 4, 10));
  EXPECT_FALSE(Part::ShouldTryToUseExistingProcessHost(registry, page_a, 3, 10));
  EXPECT_FALSE(Part::ShouldTryToUseExistingProcessHost(registry, site_b, 9, 10));

  const Part::ProcessExtensions holds_a{a->id};
  // Crossing the border of an extension swaps: from the web into `a`, or from `a` to `b`. Moving
  // between pages of `a`, or from one web site to another, does not.
  EXPECT_TRUE(Part::ShouldSwapBrowsingInstancesForNavigation(registry, nullptr, web, page_a));
  EXPECT_FALSE(Part::ShouldSwapBrowsingInstancesForNavigation(registry, &holds_a, page_a, open_a));
  EXPECT_TRUE(Part::ShouldSwapBrowsingInstancesForNavigation(registry, &holds_a, page_a, site_b));
  EXPECT_FALSE(Part::ShouldSwapBrowsingInstancesForNavigation(registry, nullptr, web,
                                                              GURL("https://b.test/")));
}

TEST(ManagementTest, NamesIconsByIdSizeAndMatch) {
  const Extension extension{.id = "cmpcenlkfplakdaocgoidlckmfljocjo"};
  EXPECT_EQ(OstrelManagementAPIDelegate::GetIconURL(extension, 48, 0, false).spec(),
            "chrome://extension-icon/cmpcenlkfplakdaocgoidlckmfljocjo/48/0");
  // The query appears only for a grayscale icon; otherwise the URL ends with the last number.
  EXPECT_EQ(OstrelManagementAPIDelegate::GetIconURL(extension, 16, 1, true).spec(),
            "chrome://extension-icon/cmpcenlkfplakdaocgoidlckmfljocjo/16/1?grayscale=true");
}

TEST(ExtensionProtocolsTest, GivesOthersOnlyTheWebAccessibleFiles) {
  const auto created = Create(R"({"name": "a", "version": "1", "manifest_version": 2,
                                  "background": {"scripts": ["b.js"]},
                                  "web_accessible_resources": ["open/*"]})");
  const Extension& extension = *created.extension;
  const GURL own = extension.url();
  const GURL other("chrome-extension://pppppppppppppppppppppppppppppppp/");
  const struct {
    const char* path;
    // Absent and empty differ: without an initiator any file is served, while an empty URL counts
    // as a stranger and gets only the web accessible files.
    std::optional<GURL> initiator;
    std::optional<std::string> served;
  } kCases[] = {
      {"/x/a%20b.js", std::nullopt, "x/a b.js"},
      {"/x/a.js", own, "x/a.js"},
      {"/x/a.js", other, std::nullopt},
      {"/x/a.js", GURL("http://127.0.0.1/"), std::nullopt},
      {"/x/a.js", GURL(), std::nullopt},
      {"/open/a.png", other, "open/a.png"},
      {"/open/a.png", GURL(), "open/a.png"},
  };
  for (const auto& [path, initiator, served] : kCases) {
    const auto resource =
        ExtensionProtocols::GetResourceOf(extension, extension.url().Resolve(path), initiator);
    // The path comes back without its leading slash and with escapes decoded, so "/x/a%20b.js"
    // gives "x/a b.js".
    EXPECT_EQ(resource ? std::optional(resource->relative_path) : std::nullopt, served) << path;
    if (resource) {
      EXPECT_EQ(resource->folder, extension.path);
    }
  }
  // This page is put together from the background scripts and has no file behind it, so the
  // resource carries its contents.
  const auto page =
      ExtensionProtocols::GetResourceOf(extension, extension.GetBackgroundURL(), std::nullopt);
  ASSERT_TRUE(page && page->contents);
  EXPECT_EQ(*page->contents, "<!DOCTYPE html>\n<body>\n<script src=\"b.js\"></script>\n</body>\n");
  // The generated page is not listed as web accessible, so another extension is refused it like
  // any private file.
  EXPECT_FALSE(ExtensionProtocols::GetResourceOf(extension, extension.GetBackgroundURL(), other));
}

}  // namespace
}  // namespace extensions
