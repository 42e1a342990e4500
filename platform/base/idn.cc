#include "platform/base/idn.h"

#include <unicode/bytestream.h>
#include <unicode/idna.h>
#include <unicode/uniset.h>
#include <unicode/uspoof.h>

#include "platform/base/logging.h"
#include "platform/base/strings.h"

namespace base {
namespace {

// The URL Standard checks neither hyphens nor the lengths that DNS allows.
constexpr uint32_t kToleratedErrors = UIDNA_ERROR_HYPHEN_3_4 | UIDNA_ERROR_LEADING_HYPHEN |
                                      UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_EMPTY_LABEL |
                                      UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;

using Conversion = decltype(&icu::IDNA::nameToASCII_UTF8);

std::optional<std::string> Convert(Conversion conversion, std::string_view text) {
  static const icu::IDNA* const idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    return icu::IDNA::createUTS46Instance(UIDNA_CHECK_BIDI, status);
  }();
  CHECK(idna);

  std::string result;
  icu::StringByteSink sink(&result);
  icu::IDNAInfo info;
  UErrorCode status = U_ZERO_ERROR;
  (idna->*conversion)(icu::StringPiece(text.data(), text.size()), sink, info, status);
  if (U_FAILURE(status) || (info.getErrors() & ~kToleratedErrors)) return std::nullopt;
  return result;
}

// One script (or a customary mix) of recommended characters, and no twin of an ASCII label.
bool IsSafeToShow(const std::string& label) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::LocalUSpoofCheckerPointer checker(uspoof_open(&status));
  if (U_FAILURE(status)) return false;
  icu::UnicodeSet allowed(*uspoof_getRecommendedUnicodeSet(&status));
  uspoof_setAllowedUnicodeSet(checker.getAlias(), &allowed.add('-'), &status);
  uspoof_setRestrictionLevel(checker.getAlias(), USPOOF_HIGHLY_RESTRICTIVE);

  const auto text = icu::UnicodeString::fromUTF8(label);
  icu::UnicodeString skeleton;
  uspoof_getSkeletonUnicodeString(checker.getAlias(), 0, text, skeleton, &status);
  const bool looks_ascii = icu::UnicodeSet(0, 0x7F).containsAll(skeleton);
  const int failures = uspoof_check2UnicodeString(checker.getAlias(), text, nullptr, &status);
  return U_SUCCESS(status) && failures == 0 && !looks_ascii;
}

}  // namespace

std::optional<std::string> HostToAscii(std::string_view host) {
  return Convert(&icu::IDNA::nameToASCII_UTF8, host);
}

std::string HostForDisplay(std::string_view host) {
  std::vector<std::string> labels = Split(host, ".");
  for (std::string& label : labels) {
    if (!label.starts_with("xn--")) continue;
    const auto unicode = Convert(&icu::IDNA::labelToUnicodeUTF8, label);
    if (unicode && IsSafeToShow(*unicode)) label = *unicode;
  }
  return Join(labels, ".");
}

}  // namespace base
