/*
 * Translates URLs in both directions between the engine's form and GURL, and reads protocol
 * entries with a fallback for absent ones.
 */
#include "platform/content/qt/conversions.h"

#include "platform/content/qt/privileged/privileged_url.h"

namespace content {

GURL ToGURL(const QUrl& url) { return GURL(FromEngineUrl(url.toEncoded().toStdString())); }

QUrl ToQUrl(const GURL& url) { return QUrl(QString::fromStdString(ToEngineUrl(url.spec()))); }

std::string TextAt(const base::Value& object, std::string_view key) {
  return base::Find<std::string>(object, key).value_or("");
}

// An absent key becomes an empty string, which still goes through FromEngineUrl.
GURL UrlAt(const base::Value& object, std::string_view key) {
  return GURL(FromEngineUrl(TextAt(object, key)));
}

bool IsTrueAt(const base::Value& object, std::string_view key) {
  return base::At(object, key) == true;
}

}  // namespace content
