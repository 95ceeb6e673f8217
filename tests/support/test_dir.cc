/*
 * Makes a uniquely named folder under the system temp directory with mkdtemp and removes it, with
 * everything in it, on destruction, ignoring errors. The free helpers read and write whole files
 * in binary and copy fixtures from QP_FIXTURES, a relative path unless the build defines it.
 */
#include "support/test_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace xbase::testing {

TestDir::TestDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "qp-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, hence the writable buffer from data().
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TestDir::~TestDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  // On a file that cannot be opened, nothing is inserted and the result is empty.
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

#ifndef QP_FIXTURES
#define QP_FIXTURES "tests/fixtures"
#endif

std::string copyFixture(const std::string& relative, const std::string& dir) {
  std::filesystem::path src = std::filesystem::path(QP_FIXTURES) / relative;
  // Only the file name is kept, so a fixture from a subfolder lands directly in dir.
  std::filesystem::path dst = std::filesystem::path(dir) / src.filename();
  // overwrite_existing lets a test copy the same fixture twice; a missing source throws
  // filesystem_error.
  std::filesystem::copy_file(src, dst, std::filesystem::copy_options::overwrite_existing);
  return dst.string();
}

}  // namespace xbase::testing
