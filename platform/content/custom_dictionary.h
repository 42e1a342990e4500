#pragma once

#include <string>

namespace content {

class BrowserContext;

// The words that the spell checker of one context takes for right beside its language's. A
// context on disk keeps them in the file "Custom Dictionary.txt" of its folder.
class CustomDictionary {
 public:
  // Null when the context checks no spelling.
  static CustomDictionary* ForContext(BrowserContext& context);

  // False for a word that is there already, or that the engine would refuse.
  virtual bool AddWord(const std::string& word) = 0;
  // False for a word that is not there.
  virtual bool RemoveWord(const std::string& word) = 0;
  virtual bool HasWord(const std::string& word) const = 0;

 protected:
  virtual ~CustomDictionary() = default;
};

}  // namespace content
