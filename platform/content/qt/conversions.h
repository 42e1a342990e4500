#pragma once

#include <QUrl>
#include <string>
#include <string_view>

#include "platform/base/gurl.h"
#include "platform/base/values.h"

// Between the engine's values and ours. URLs lose or gain the alias of privileged pages here.
namespace content {

GURL ToGURL(const QUrl& url);
QUrl ToQUrl(const GURL& url);

// Entries of a protocol object; empty or false when they are absent.
std::string TextAt(const base::Value& object, std::string_view key);
GURL UrlAt(const base::Value& object, std::string_view key);
bool IsTrueAt(const base::Value& object, std::string_view key);

}  // namespace content
