#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/content/custom_dictionary.h"

namespace content {

class EngineProfile;

// The engine reads "Custom Dictionary.txt" only as its spelling service starts. Afterwards a
// word takes effect when the profile switches to a dictionary rebuilt with it, which works in
// open pages too.
class ProfileDictionary final : public CustomDictionary {
 public:
  static constexpr std::string_view kUserDataKey = "ProfileDictionary";

  explicit ProfileDictionary(EngineProfile& profile);
  ~ProfileDictionary() override;

  bool AddWord(const std::string& word) override;
  bool RemoveWord(const std::string& word) override;
  bool HasWord(const std::string& word) const override { return words_.contains(word); }

  // Once the language's dictionary is there.
  void StartChecking();

 private:
  void Load();
  void Save() const;
  void Rebuild();
  void Built(const std::string& name, bool is_built);
  void UseNewestDictionary() const;

  EngineProfile& profile_;
  const std::optional<std::filesystem::path> file_;  // None for a context in memory.
  std::set<std::string> words_;
  bool is_checking_ = false;
  bool is_building_ = false;
  bool is_outdated_ = false;
  std::vector<std::string> built_;  // The newest last.
  base::Lifetime lifetime_;
};

}  // namespace content
