#include "halvek/utility/importer/firefox_sealed_text.h"

#include <secitem.h>

#include <algorithm>
#include <span>

namespace halvek {
namespace {

bool HasAttribute(PK11SymKey* key, CK_ATTRIBUTE_TYPE type, std::span<const unsigned char> value) {
  SECItem item{siBuffer, nullptr, 0};
  if (PK11_ReadRawAttribute(PK11_TypeSymKey, key, type, &item) != SECSuccess) return false;
  const bool same = std::ranges::equal(std::span(item.data, item.len), value);
  SECITEM_FreeItem(&item, PR_FALSE);
  return same;
}

}  // namespace

const SEC_ASN1Template kSealedTextTemplate[] = {
    {SEC_ASN1_SEQUENCE, 0, nullptr, sizeof(SealedText)},
    {SEC_ASN1_OCTET_STRING, offsetof(SealedText, key_id)},
    {SEC_ASN1_INLINE | SEC_ASN1_XTRN, offsetof(SealedText, cipher),
     SEC_ASN1_SUB(SECOID_AlgorithmIDTemplate)},
    {SEC_ASN1_OCTET_STRING, offsetof(SealedText, data)},
    {0}};

PK11SymKey* FindAesKey(PK11SlotInfo* slot, const SECItem& key_id) {
  const CK_KEY_TYPE aes = CKK_AES;
  PK11SymKey* found = nullptr;
  for (PK11SymKey* key = PK11_ListFixedKeysInSlot(slot, nullptr, nullptr); key;) {
    PK11SymKey* const next = PK11_GetNextSymKey(key);
    if (!found && HasAttribute(key, CKA_ID, {key_id.data, key_id.len}) &&
        HasAttribute(key, CKA_KEY_TYPE,
                     {reinterpret_cast<const unsigned char*>(&aes), sizeof aes})) {
      found = key;
    } else {
      PK11_FreeSymKey(key);
    }
    key = next;
  }
  return found;
}

}  // namespace halvek
