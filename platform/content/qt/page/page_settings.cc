/*
 * Carries the embedder's preferences over to a single Qt page. Three tables pair a Qt setting with
 * the preference field that feeds it, and one function walks them in turn, so another preference
 * of these kinds needs just another row. Plain booleans are written on every call, while fonts,
 * sizes, encoding, colour and zoom are optional and are written when they hold a value.
 */
#include "platform/content/qt/page/page_settings.h"

#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace content {
namespace {

using Settings = QWebEngineSettings;

constexpr std::pair<Settings::WebAttribute, bool WebPreferences::*> kAttributes[] = {
    {Settings::JavascriptEnabled, &WebPreferences::javascript_enabled},
    {Settings::AutoLoadImages, &WebPreferences::images_enabled},
    {Settings::JavascriptCanPaste, &WebPreferences::dom_paste_enabled},
    {Settings::JavascriptCanAccessClipboard, &WebPreferences::javascript_can_access_clipboard},
    {Settings::WebGLEnabled, &WebPreferences::webgl_enabled},
    {Settings::LocalContentCanAccessFileUrls, &WebPreferences::allow_file_access_from_file_urls},
    {Settings::LocalContentCanAccessRemoteUrls,
     &WebPreferences::allow_universal_access_from_file_urls},
    {Settings::AllowRunningInsecureContent, &WebPreferences::allow_running_insecure_content},
    {Settings::HyperlinkAuditingEnabled, &WebPreferences::hyperlink_auditing_enabled},
};

constexpr std::pair<Settings::FontFamily, std::optional<std::string> WebPreferences::*> kFonts[] = {
    {Settings::StandardFont, &WebPreferences::standard_font_family},
    {Settings::SerifFont, &WebPreferences::serif_font_family},
    {Settings::SansSerifFont, &WebPreferences::sans_serif_font_family},
    {Settings::FixedFont, &WebPreferences::fixed_font_family},
};

constexpr std::pair<Settings::FontSize, std::optional<int> WebPreferences::*> kFontSizes[] = {
    {Settings::DefaultFontSize, &WebPreferences::default_font_size},
    {Settings::DefaultFixedFontSize, &WebPreferences::default_fixed_font_size},
    {Settings::MinimumFontSize, &WebPreferences::minimum_font_size},
};

}  // namespace

// An optional that is empty leaves the page as it is, so clearing one between two calls keeps what
// the earlier call set rather than bringing Qt's default back.
void ApplyWebPreferences(const WebPreferences& preferences, QWebEnginePage& page) {
  Settings& settings = *page.settings();
  settings.setAttribute(Settings::FullScreenSupportEnabled, true);
  // Without it Qt refuses desktop capture before anyone is asked; with it the handler decides.
  settings.setAttribute(Settings::ScreenCaptureEnabled, true);
  // Qt would file each icon under its page's URL: a browsing history that cannot be cleared.
  settings.setAttribute(Settings::AutoLoadIconsForPage, false);
  // Each row names a member, which is read from the preferences at hand: webgl_enabled being false
  // ends as setAttribute(WebGLEnabled, false).
  for (const auto& [attribute, field] : kAttributes)
    settings.setAttribute(attribute, preferences.*field);
  for (const auto& [font, field] : kFonts) {
    if (const auto& family = preferences.*field)
      settings.setFontFamily(font, QString::fromStdString(*family));
  }
  for (const auto& [font, field] : kFontSizes) {
    // This tests for presence, not for the number: a size of 0 is handed to Qt as well.
    if (const auto& size = preferences.*field) settings.setFontSize(font, *size);
  }
  if (preferences.default_encoding)
    settings.setDefaultTextEncoding(QString::fromStdString(*preferences.default_encoding));
  // Reading it as RGBA keeps the alpha: 0x80FF0000 gives a half transparent red, not a solid one.
  if (preferences.background_color)
    page.setBackgroundColor(QColor::fromRgba(*preferences.background_color));
  if (preferences.zoom_factor) page.setZoomFactor(*preferences.zoom_factor);
}

}  // namespace content
