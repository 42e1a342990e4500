#pragma once

#include <string>

// The identity of the executable, whatever application it runs.
namespace sanvo {

std::string GetApplicationName();
std::string GetApplicationVersion();

// "Name/version", without the name's white space.
std::string GetProductString();
std::string GetUserAgentString();

}  // namespace sanvo
