#include "halvek/browser/autofill/autofill_data.h"

#include <cctype>
#include <random>
#include <tuple>

namespace halvek {
namespace {

auto VisibleFields(const AutofillProfile& profile) {
  return std::tie(profile.full_name, profile.company_name, profile.street_address, profile.city,
                  profile.state, profile.dependent_locality, profile.postal_code,
                  profile.sorting_code, profile.country_code, profile.phone, profile.email);
}

auto VisibleFields(const CreditCard& card) {
  return std::tie(card.name, card.number, card.expiration_month, card.expiration_year);
}

}  // namespace

bool AutofillProfile::IsEmpty() const { return HasSameData(AutofillProfile()); }
bool AutofillProfile::HasSameData(const AutofillProfile& other) const {
  return VisibleFields(*this) == VisibleFields(other);
}

bool CreditCard::IsEmpty() const { return HasSameData(CreditCard()); }
bool CreditCard::HasSameData(const CreditCard& other) const {
  return VisibleFields(*this) == VisibleFields(other);
}

bool IsValidGuid(std::string_view guid) {
  if (guid.size() != 36) return false;
  for (size_t i = 0; i < guid.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (guid[i] != '-') return false;
    } else if (!std::isxdigit(static_cast<unsigned char>(guid[i]))) {
      return false;
    }
  }
  return true;
}

std::string GenerateGuid() {
  // The system's source of random bytes.
  std::random_device source;
  unsigned char bytes[16];
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(source());
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string guid;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) guid += '-';
    guid += kDigits[bytes[i] >> 4];
    guid += kDigits[bytes[i] & 15];
  }
  return guid;
}

}  // namespace halvek
