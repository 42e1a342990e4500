/*
 * Tries the input as a pattern against a few URLs, then, if it parses as JSON, as stored settings.
 * Whatever the readers return must hold valid patterns and no default setting.
 */
#include "halvek/browser/content_settings/stored_content_settings.h"
#include "platform/base/logging.h"
#include "platform/content/content_settings_pattern.h"

// The input is both a pattern and a stored map.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::string_view input(data, size);
  const bool is_valid = content::IsValidContentSettingsPattern(input);
  const int precedence = content::ContentSettingsPatternPrecedence(input);
  // The URLs differ in shape: a host with a port, a file path without a host, an IPv6 literal and
  // a data URL.
  for (const char* url : {"https://a.test:8/x", "file:///a/b", "http://[::1]/", "data:,x"}) {
    // What matches anything is a pattern that the map would have stored.
    if (content::MatchesContentSettingsPattern(input, GURL(url))) CHECK(is_valid);
  }
  // This holds for invalid patterns too, as the input has not been filtered by then.
  CHECK(precedence >= 0);

  const std::optional<base::Value> stored = base::ParseJson(input);
  if (!stored) return 0;
  size_t count = 0;
  for (const auto& [type, rules] : halvek::ReadContentSettingsRules(*stored)) {
    for (const halvek::ContentSettingsRule& rule : rules) {
      CHECK(content::IsValidContentSettingsPattern(rule.primary_pattern));
      CHECK(content::IsValidContentSettingsPattern(rule.secondary_pattern));
      CHECK(rule.setting != halvek::ContentSetting::kDefault);
      ++count;
    }
  }
  // The count runs across all types, so the limit is on the whole map and not on each type.
  CHECK(count <= halvek::kMaxContentSettingsRules);
  for (const auto& [type, setting] : halvek::ReadDefaultContentSettings(*stored))
    CHECK(setting != halvek::ContentSetting::kDefault);
  return 0;
}
