#pragma once

#include <string>

#include "halvek/browser/autofill/autofill_data.h"
#include "platform/content/form_watcher.h"

namespace halvek {

enum class FieldType {
  kUnknown,
  kFullName,
  kCompanyName,
  kStreetAddress,
  kCity,
  kState,
  kPostalCode,
  kCountry,
  kPhone,
  kEmail,
  kCardName,
  kCardNumber,
  kCardExpirationMonth,
  kCardExpirationYear,
};

// What a field asks for, by its autocomplete attribute, else by its name, id and label.
FieldType GuessFieldType(const content::FormFieldData& field);

bool IsCardField(FieldType type);

// The value of a stored address or card for a field of that type; empty when it has none.
std::string ValueFor(const AutofillProfile& profile, FieldType type);
std::string ValueFor(const CreditCard& card, FieldType type);

}  // namespace halvek
