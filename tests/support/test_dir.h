// A fresh temporary folder per test, removed afterwards.
#pragma once

#include <string>

namespace xbase::testing {

class TestDir {
 public:
  TestDir();
  ~TestDir();
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Whole file as bytes ("" when missing); writes bytes to a file.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// Copies a file from tests/fixtures (relative name) into dir; returns the new path.
std::string copyFixture(const std::string& relative, const std::string& dir);

}  // namespace xbase::testing
