#pragma once

#include <pk11pub.h>
#include <secasn1.h>
#include <secoid.h>

// How a Firefox profile's key database lays out what it seals, for values that its own sealing
// cannot open or make (newer versions seal with AES-256-CBC).
namespace halvek {

// The id of its key, the cipher with its parameters, and the sealed bytes.
struct SealedText {
  SECItem key_id;
  SECAlgorithmID cipher;
  SECItem data;
};

extern const SEC_ASN1Template kSealedTextTemplate[];

// The AES key of that id in the slot, or null: NSS finds keys by their id alone. The caller frees
// it.
PK11SymKey* FindAesKey(PK11SlotInfo* slot, const SECItem& key_id);

}  // namespace halvek
