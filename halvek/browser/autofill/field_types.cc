#include "halvek/browser/autofill/field_types.h"

#include <regex>

namespace halvek {
namespace {

struct AutocompleteToken {
  const char* token;
  FieldType type;
};

constexpr AutocompleteToken kAutocompleteTokens[] = {
    {"name", FieldType::kFullName},
    {"organization", FieldType::kCompanyName},
    {"street-address", FieldType::kStreetAddress},
    {"address-line1", FieldType::kStreetAddress},
    {"address-level2", FieldType::kCity},
    {"address-level1", FieldType::kState},
    {"postal-code", FieldType::kPostalCode},
    {"country", FieldType::kCountry},
    {"country-name", FieldType::kCountry},
    {"tel", FieldType::kPhone},
    {"email", FieldType::kEmail},
    {"cc-name", FieldType::kCardName},
    {"cc-number", FieldType::kCardNumber},
    {"cc-exp-month", FieldType::kCardExpirationMonth},
    {"cc-exp-year", FieldType::kCardExpirationYear},
};

// Tried in order: the card's name before a plain name, a street's "address" after e-mail's.
const auto& Patterns() {
  static const std::pair<std::regex, FieldType> patterns[] = {
      {std::regex("card.?number|cc.?num|card.?no|cardnum"), FieldType::kCardNumber},
      {std::regex("exp.*month|cc.?month|card.?month"), FieldType::kCardExpirationMonth},
      {std::regex("exp.*year|cc.?year|card.?year"), FieldType::kCardExpirationYear},
      {std::regex("name.*card|card.*name|cardholder|cc.?name"), FieldType::kCardName},
      {std::regex("e.?mail"), FieldType::kEmail},
      {std::regex("phone|mobile|(^|[^a-z])tel($|[^a-z])"), FieldType::kPhone},
      {std::regex("zip|postal|postcode|post.?code"), FieldType::kPostalCode},
      {std::regex("city|town|locality"), FieldType::kCity},
      {std::regex("state|province|region|county"), FieldType::kState},
      {std::regex("country"), FieldType::kCountry},
      {std::regex("company|organi[sz]ation|business"), FieldType::kCompanyName},
      {std::regex("street|address|addr"), FieldType::kStreetAddress},
      {std::regex("name"), FieldType::kFullName},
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
  if (field.type == "password" || field.type == "hidden") return FieldType::kUnknown;
  // The last token names the field; those before it name a section or the address's kind.
  const std::string autocomplete = Lower(field.autocomplete);
  const std::string last = autocomplete.substr(autocomplete.find_last_of(' ') + 1);
  for (const auto& [token, type] : kAutocompleteTokens) {
    if (last == token) return type;
  }
  if (last == "off" && field.type == "email") return FieldType::kEmail;
  const std::string text = Lower(field.name + " " + field.element_id + " " + field.label);
  for (const auto& [pattern, type] : Patterns()) {
    if (std::regex_search(text, pattern)) return type;
  }
  if (field.type == "email") return FieldType::kEmail;
  if (field.type == "tel") return FieldType::kPhone;
  return FieldType::kUnknown;
}

bool IsCardField(FieldType type) {
  return type == FieldType::kCardName || type == FieldType::kCardNumber ||
         type == FieldType::kCardExpirationMonth || type == FieldType::kCardExpirationYear;
}

std::string ValueFor(const AutofillProfile& profile, FieldType type) {
  switch (type) {
    case FieldType::kFullName:
      return profile.full_name;
    case FieldType::kCompanyName:
      return profile.company_name;
    case FieldType::kStreetAddress:
      return profile.street_address;
    case FieldType::kCity:
      return profile.city;
    case FieldType::kState:
      return profile.state;
    case FieldType::kPostalCode:
      return profile.postal_code;
    case FieldType::kCountry:
      return profile.country_code;
    case FieldType::kPhone:
      return profile.phone;
    case FieldType::kEmail:
      return profile.email;
    default:
      return {};
  }
}

std::string ValueFor(const CreditCard& card, FieldType type) {
  switch (type) {
    case FieldType::kCardName:
      return card.name;
    case FieldType::kCardNumber:
      return card.number;
    case FieldType::kCardExpirationMonth:
      return card.expiration_month;
    case FieldType::kCardExpirationYear:
      return card.expiration_year;
    default:
      return {};
  }
}

}  // namespace halvek
