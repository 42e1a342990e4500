#pragma once

#include <stdexcept>

// What a bound function throws to raise an exception in the script that called it.
namespace vexbind {

struct Error : std::runtime_error {
  using runtime_error::runtime_error;
};

struct TypeError : Error {
  using Error::Error;
};

// Arrives as a plain string instead of an error object.
struct ThrownString : Error {
  using Error::Error;
};

}  // namespace vexbind
