#include "halvek/browser/autofill/field_types.h"

#include <regex>

namespace halvek {
namespace {

struct AutocompleteToken {
  const char* token;
  FieldType type;
};

constexpr AutocompleteToken kAutocompleteTokens[] = {
    {"name", FieldType::NAME_FULL},
    {"organization", FieldType::COMPANY_NAME},
    {"street-address", FieldType::ADDRESS_HOME_STREET_ADDRESS},
    {"address-line1", FieldType::ADDRESS_HOME_STREET_ADDRESS},
    {"address-level2", FieldType::ADDRESS_HOME_CITY},
    {"address-level1", FieldType::ADDRESS_HOME_STATE},
    {"postal-code", FieldType::ADDRESS_HOME_ZIP},
    {"country", FieldType::ADDRESS_HOME_COUNTRY},
    {"country-name", FieldType::ADDRESS_HOME_COUNTRY},
    {"tel", FieldType::PHONE_HOME_WHOLE_NUMBER},
    {"email", FieldType::EMAIL_ADDRESS},
    {"cc-name", FieldType::CREDIT_CARD_NAME_FULL},
    {"cc-number", FieldType::CREDIT_CARD_NUMBER},
    {"cc-exp-month", FieldType::CREDIT_CARD_EXP_MONTH},
    {"cc-exp-year", FieldType::CREDIT_CARD_EXP_4_DIGIT_YEAR},
};

// Tried in order: the card's name before a plain name, a street's "address" after e-mail's.
const auto& Patterns() {
  static const std::pair<std::regex, FieldType> patterns[] = {
      {std::regex("card.?number|cc.?num|card.?no|cardnum"), FieldType::CREDIT_CARD_NUMBER},
      {std::regex("exp.*month|cc.?month|card.?month"), FieldType::CREDIT_CARD_EXP_MONTH},
      {std::regex("exp.*year|cc.?year|card.?year"), FieldType::CREDIT_CARD_EXP_4_DIGIT_YEAR},
      {std::regex("name.*card|card.*name|cardholder|cc.?name"), FieldType::CREDIT_CARD_NAME_FULL},
      {std::regex("e.?mail"), FieldType::EMAIL_ADDRESS},
      {std::regex("phone|mobile|(^|[^a-z])tel($|[^a-z])"), FieldType::PHONE_HOME_WHOLE_NUMBER},
      {std::regex("zip|postal|postcode|post.?code"), FieldType::ADDRESS_HOME_ZIP},
      {std::regex("city|town|locality"), FieldType::ADDRESS_HOME_CITY},
      {std::regex("state|province|region|county"), FieldType::ADDRESS_HOME_STATE},
      {std::regex("country"), FieldType::ADDRESS_HOME_COUNTRY},
      {std::regex("company|organi[sz]ation|business"), FieldType::COMPANY_NAME},
      {std::regex("street|address|addr"), FieldType::ADDRESS_HOME_STREET_ADDRESS},
      {std::regex("name"), FieldType::NAME_FULL},
  };
  return patterns;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

FieldType GuessFieldType(const content::FormFieldData& field) {
  if (field.type == "password" || field.type == "hidden") return FieldType::UNKNOWN_TYPE;
  // The last token names the field; those before it name a section or the address's kind.
  const std::string autocomplete = Lower(field.autocomplete);
  const std::string last = autocomplete.substr(autocomplete.find_last_of(' ') + 1);
  for (const auto& [token, type] : kAutocompleteTokens) {
    if (last == token) return type;
  }
  if (last == "off" && field.type == "email") return FieldType::EMAIL_ADDRESS;
  const std::string text = Lower(field.name + " " + field.element_id + " " + field.label);
  for (const auto& [pattern, type] : Patterns()) {
    if (std::regex_search(text, pattern)) return type;
  }
  if (field.type == "email") return FieldType::EMAIL_ADDRESS;
  if (field.type == "tel") return FieldType::PHONE_HOME_WHOLE_NUMBER;
  return FieldType::UNKNOWN_TYPE;
}

bool IsCardField(FieldType type) {
  return type == FieldType::CREDIT_CARD_NAME_FULL || type == FieldType::CREDIT_CARD_NUMBER ||
         type == FieldType::CREDIT_CARD_EXP_MONTH ||
         type == FieldType::CREDIT_CARD_EXP_4_DIGIT_YEAR;
}

std::string ValueFor(const AutofillProfile& profile, FieldType type) {
  switch (type) {
    case FieldType::NAME_FULL:
      return profile.full_name;
    case FieldType::COMPANY_NAME:
      return profile.company_name;
    case FieldType::ADDRESS_HOME_STREET_ADDRESS:
      return profile.street_address;
    case FieldType::ADDRESS_HOME_CITY:
      return profile.city;
    case FieldType::ADDRESS_HOME_STATE:
      return profile.state;
    case FieldType::ADDRESS_HOME_ZIP:
      return profile.postal_code;
    case FieldType::ADDRESS_HOME_COUNTRY:
      return profile.country_code;
    case FieldType::PHONE_HOME_WHOLE_NUMBER:
      return profile.phone;
    case FieldType::EMAIL_ADDRESS:
      return profile.email;
    default:
      return {};
  }
}

std::string ValueFor(const CreditCard& card, FieldType type) {
  switch (type) {
    case FieldType::CREDIT_CARD_NAME_FULL:
      return card.name;
    case FieldType::CREDIT_CARD_NUMBER:
      return card.number;
    case FieldType::CREDIT_CARD_EXP_MONTH:
      return card.expiration_month;
    case FieldType::CREDIT_CARD_EXP_4_DIGIT_YEAR:
      return card.expiration_year;
    default:
      return {};
  }
}

}  // namespace halvek
