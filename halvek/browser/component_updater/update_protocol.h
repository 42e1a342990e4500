#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace component_updater {

// A dotted version of up to four decimal numbers, such as "1.2.0".
class Version {
 public:
  static std::optional<Version> Parse(std::string_view text);
  std::string ToString() const;
  auto operator<=>(const Version& other) const = default;

 private:
  std::vector<uint32_t> components_;
};

// What the update protocol (3.1, in JSON) says of one component.
struct UpdateCheck {
  std::string app_id;
  bool has_update = false;  // Else the status said there is none, or gave an error.
  std::string status;
  std::string version;
  std::vector<std::string> codebases;  // Each ends with "/"; the package's name follows.
  std::string package_name;
  std::string hash_sha256;  // Lower-case hexadecimal.
};

struct RequestedComponent {
  std::string app_id;
  std::string version;
};

std::string BuildUpdateRequest(const std::vector<RequestedComponent>& components,
                               std::string_view product_version);

// Nothing when the text is not a response of this protocol.
std::optional<std::vector<UpdateCheck>> ParseUpdateResponse(std::string_view text);

}  // namespace component_updater
