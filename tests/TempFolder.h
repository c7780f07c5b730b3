// A test's own empty folder, removed after the test, with the few helpers
// the tests of file writes use on it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace orv::test {

class TTempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string t = ::testing::TempDir() + "orv_folder_XXXXXX";
    ASSERT_NE(::mkdtemp(t.data()), nullptr);
    Dir = t + "/";
  }
  void TearDown() override {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A test may have taken the folder's write permission away.
    fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(Dir, ec);
  }
  static void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the folder, sorted, so that a left-over temporary shows.
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(Dir)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
  std::string Dir;  // ends in a separator
};

}  // namespace orv::test
