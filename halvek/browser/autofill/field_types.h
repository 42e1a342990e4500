#pragma once

#include <string>

#include "halvek/browser/autofill/autofill_data.h"
#include "platform/content/form_watcher.h"

namespace halvek {

// The engine's numbers of the types that saved addresses and cards fill.
enum class FieldType {
  UNKNOWN_TYPE = 1,
  NAME_FULL = 7,
  EMAIL_ADDRESS = 9,
  PHONE_HOME_WHOLE_NUMBER = 14,
  ADDRESS_HOME_CITY = 33,
  ADDRESS_HOME_STATE = 34,
  ADDRESS_HOME_ZIP = 35,
  ADDRESS_HOME_COUNTRY = 36,
  CREDIT_CARD_NAME_FULL = 51,
  CREDIT_CARD_NUMBER = 52,
  CREDIT_CARD_EXP_MONTH = 53,
  CREDIT_CARD_EXP_4_DIGIT_YEAR = 55,
  COMPANY_NAME = 60,
  ADDRESS_HOME_STREET_ADDRESS = 77,
};

// What a field asks for, by its autocomplete attribute, else by its name, id and label.
FieldType GuessFieldType(const content::FormFieldData& field);

bool IsCardField(FieldType type);

// The value of a stored address or card for a field of that type; empty when it has none.
std::string ValueFor(const AutofillProfile& profile, FieldType type);
std::string ValueFor(const CreditCard& card, FieldType type);

}  // namespace halvek
