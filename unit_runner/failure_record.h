#pragma once

#include <string>
#include <utility>

// One failed check.
struct FailureRecord {
  FailureRecord(std::string test_name, std::string file_name, int line, const std::string& expected,
                const std::string& actual)
      : message("expected " + expected + " but was: " + actual),
        test_name(std::move(test_name)),
        file_name(std::move(file_name)),
        line(line) {}

  std::string message;
  std::string test_name;
  std::string file_name;
  int line;
};
