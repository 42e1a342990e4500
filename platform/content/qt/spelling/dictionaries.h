#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace content {

// The engine's spelling dictionaries, converted from Debian's hunspell files into a folder of the
// user's data that the engine learns of as it starts.
class Dictionaries {
 public:
  // Converts the language's dictionary unless it is up to date, and removes those of processes
  // that have gone. Call before the engine starts. `done` tells on the UI thread whether the
  // language's dictionary is there.
  static void Prepare(std::function<void(bool is_built)> done);

  // Where the engine is to look for them.
  static const std::filesystem::path& folder();

  // The locale's language, else en-US; empty when neither has a dictionary.
  static const std::string& language();

  // Makes the dictionary `name`: the language's with `words`. `done` tells on the UI thread
  // whether it could.
  static void Build(const std::string& name, const std::set<std::string>& words,
                    std::function<void(bool is_built)> done);
  static void Remove(const std::string& name);
};

}  // namespace content
