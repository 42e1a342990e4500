#pragma once

// The import process, which the browser starts for each import. It starts no engine, toolkit or
// Node, and talks to the browser over the socket that it was started with:
//
//   halvek --type=utility --utility-sub-type=chrome.mojom.ProfileImport
namespace halvek {

inline constexpr char kProfileImportSubType[] = "chrome.mojom.ProfileImport";

int UtilityMain();

}  // namespace halvek
