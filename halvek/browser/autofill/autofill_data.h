#pragma once

#include <cstdint>
#include <string>

namespace halvek {

// An address that the user saved.
struct AutofillProfile {
  std::string guid;
  std::string origin;
  std::string language_code;
  std::string full_name;
  std::string company_name;
  std::string street_address;
  std::string city;
  std::string state;
  std::string dependent_locality;
  std::string postal_code;
  std::string sorting_code;
  std::string country_code;
  std::string phone;
  std::string email;
  // Seconds since 1970-01-01 UTC.
  int64_t date_modified = 0;

  // Whether the fields that the user sees are all empty.
  bool IsEmpty() const;
  // Compares what the user sees, not the GUID, origin or time.
  bool HasSameData(const AutofillProfile& other) const;
};

struct CreditCard {
  std::string guid;
  std::string origin;
  std::string name;
  std::string number;
  std::string expiration_month;
  std::string expiration_year;
  int64_t date_modified = 0;

  bool IsEmpty() const;
  bool HasSameData(const CreditCard& other) const;
};

// Whether it has the form 8-4-4-4-12 of hexadecimal digits of either case.
bool IsValidGuid(std::string_view guid);
// A random one of version 4, in lower case.
std::string GenerateGuid();

}  // namespace halvek
