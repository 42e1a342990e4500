#pragma once

#include <filesystem>
#include <optional>

namespace halvek {

// A private copy of another program's database, with its -wal and -journal files, so that reading
// it changes nothing of the source, and a browser that runs meanwhile is not disturbed. The folder
// goes with the copy.
class SourceCopy {
 public:
  // Nothing when the source is missing, no regular file, too large, or cannot be copied.
  static std::optional<SourceCopy> Make(const std::filesystem::path& source);

  SourceCopy(SourceCopy&& other) noexcept
      : folder_(std::exchange(other.folder_, {})), name_(std::move(other.name_)) {}
  SourceCopy& operator=(SourceCopy&&) = delete;
  ~SourceCopy();

  std::filesystem::path path() const;

  // Copies another file into the same folder, for programs that open a folder of databases.
  // False when the source cannot be copied.
  bool AddBeside(const std::filesystem::path& source);

 private:
  SourceCopy(std::filesystem::path folder, std::filesystem::path name)
      : folder_(std::move(folder)), name_(std::move(name)) {}

  std::filesystem::path folder_;
  std::filesystem::path name_;
};

}  // namespace halvek
