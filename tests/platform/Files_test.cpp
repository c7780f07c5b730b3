/*
 * Exercises the path, listing and read/write helpers on real files in a scratch folder. SetUp
 * makes a new folder for each test and TearDown deletes it with its contents, so no test sees
 * another's files. In between, a test fills the folder, mostly through Put, calls a helper with a
 * path built from Dir and compares the result with what it stored. Failure paths are covered too,
 * among them missing names, folders given as files and output vectors that must stay unchanged.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs this writable string rather than a
    // literal. Dir may be taken only afterwards, once the name is final; it has no trailing
    // separator, which is why the tests add "/" themselves.
    std::string tmpl = ::testing::TempDir() + "orv_files_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    Dir = tmpl;
  }
  void TearDown() override { fs::remove_all(Dir); }

  // Creates missing parent folders and replaces an existing file, then returns the full path.
  std::string Put(const std::string& rel, const std::string& content = "x") {
    fs::path p = fs::path(Dir) / rel;
    fs::create_directories(p.parent_path());
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the path is returned.
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }

  std::string Dir;
};

TEST_F(FilesTest, ResolvePathFindsComponentsIgnoringCase) {
  Put("bmp/smoke.bmp");
  Put("Append/Mission.apm");
  struct TCase {
    std::string Relative, Expected;
  };
  const TCase cases[] = {
      {"BMP\\SMOKE.BMP", "/bmp/smoke.bmp"},
      {"bmp/smoke.bmp", "/bmp/smoke.bmp"},
      {"\\append\\MISSION.APM", "/Append/Mission.apm"},  // a leading separator is still inside dir
      {"Bmp\\\\Smoke.Bmp", "/bmp/smoke.bmp"},            // doubled separators collapse
      {"bmp\\missing.bmp", "/bmp/missing.bmp"},          // the name as given when nothing matches
      {"NoDir\\Smoke.bmp", "/NoDir/Smoke.bmp"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ResolvePath(Dir, c.Relative), Dir + c.Expected) << c.Relative;
    // A dir that already ends in a separator must not give a doubled one: the expected text is the
    // same as above.
    EXPECT_EQ(ResolvePath(Dir + "/", c.Relative), Dir + c.Expected) << "trailing separator, " << c.Relative;
  }
  EXPECT_TRUE(FileExists(ResolvePath(Dir, "BMP\\SMOKE.BMP")));
}

TEST_F(FilesTest, ResolvePathPrefersTheExactName) {
  // These two names differ in case alone, so the test needs a case-sensitive file system.
  // Elsewhere the second Put would overwrite the first.
  Put("pic/a.bmp", "lower");
  Put("pic/A.bmp", "upper");
  EXPECT_EQ(ResolvePath(Dir, "pic\\A.bmp"), Dir + "/pic/A.bmp");
  EXPECT_EQ(ResolvePath(Dir, "pic\\a.bmp"), Dir + "/pic/a.bmp");
  // With no exact match the first name in byte order is taken, every time.
  EXPECT_EQ(ResolvePath(Dir, "PIC\\A.BMP"), Dir + "/pic/A.bmp");
}

TEST_F(FilesTest, ListFilesMatchesPatternsIgnoringCaseAndSorts) {
  Put("Append/b.apm");
  Put("Append/A.APM");
  Put("Append/c.apmx");
  Put("Append/apm");
  Put("Append/d.apm/inner.txt");  // a folder named like a mission file
  Put("Append/x1.txt");
  Put("Append/x22.txt");
  const std::string dir = Dir + "/Append";
  EXPECT_EQ(ListFiles(dir, "*.apm"), (std::vector<std::string>{"A.APM", "b.apm"}));
  EXPECT_EQ(ListFiles(dir, "*.APM"), (std::vector<std::string>{"A.APM", "b.apm"}));
  EXPECT_EQ(ListFiles(dir, "x?.txt"), (std::vector<std::string>{"x1.txt"}));
  // Byte order puts capitals first: 'A' is 0x41 and 'a' is 0x61, so A.APM precedes apm. The folder
  // d.apm is left out even though "*" matches its name.
  EXPECT_EQ(ListFiles(dir, "*"), (std::vector<std::string>{"A.APM", "apm", "b.apm", "c.apmx", "x1.txt", "x22.txt"}));
  // Stars can match nothing: in c.apmx the first takes "c.", the second "p" and the third no
  // characters.
  EXPECT_EQ(ListFiles(dir, "*a*m*x"), (std::vector<std::string>{"c.apmx"}));
  EXPECT_TRUE(ListFiles(Dir + "/missing", "*").empty());
}

TEST_F(FilesTest, ExistenceDistinguishesFilesAndFolders) {
  const std::string f = Put("sub/file.bin");
  EXPECT_TRUE(FileExists(f));
  EXPECT_FALSE(DirectoryExists(f));
  EXPECT_TRUE(DirectoryExists(Dir + "/sub"));
  EXPECT_FALSE(FileExists(Dir + "/sub"));
  EXPECT_FALSE(FileExists(Dir + "/none"));
  EXPECT_FALSE(DirectoryExists(Dir + "/none"));
}

TEST_F(FilesTest, BytesRoundTripAndFailuresReport) {
  const std::string path = Dir + "/data.bin";
  // Zeros would cut the data short if it were handled as a C string, and CR LF would show a
  // text-mode conversion.
  const std::vector<uint8_t> data = {0, 1, 2, 0xFF, '\r', '\n', 0};
  ASSERT_TRUE(WriteFileBytes(path, data.data(), data.size()));
  // Old content in the output vector shows that a read replaces it and does not append.
  std::vector<uint8_t> back = {9, 9};
  ASSERT_TRUE(ReadFileBytes(path, back));
  EXPECT_EQ(back, data);

  // A null pointer is accepted with size 0, and the earlier seven bytes are gone afterwards.
  // Reading the empty file still succeeds.
  ASSERT_TRUE(WriteFileBytes(path, nullptr, 0));
  ASSERT_TRUE(ReadFileBytes(path, back));
  EXPECT_TRUE(back.empty());

  std::vector<uint8_t> untouched = {7};
  EXPECT_FALSE(ReadFileBytes(Dir + "/none.bin", untouched));
  EXPECT_FALSE(ReadFileBytes(Dir, untouched));  // a folder is not a file
  EXPECT_EQ(untouched, std::vector<uint8_t>{7});
  // Missing parent folders are not created by a write; it fails.
  EXPECT_FALSE(WriteFileBytes(Dir + "/no/such/dir/f.bin", data.data(), data.size()));
}

TEST_F(FilesTest, ReadLinesAcceptsEveryLineEnd) {
  struct TCase {
    std::string Content;
    std::vector<std::string> Lines;
  };
  const TCase cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"\r\n", {""}},
      {"a\r\r\nb", {"a", "", "b"}},  // lone CR, then CR LF
      {"a\n\rb", {"a", "", "b"}},    // LF then CR are two line ends
      {"\x97\xEB\x90\xED\r\n", {"\x97\xEB\x90\xED"}},
  };
  for (const TCase& c : cases) {
    const std::string path = Put("lines.txt", c.Content);
    std::vector<std::string> lines = {"stale"};
    ASSERT_TRUE(ReadLines(path, lines));
    // The size is printed because the content holds control characters.
    EXPECT_EQ(lines, c.Lines) << "content size " << c.Content.size();
  }
  std::vector<std::string> lines;
  EXPECT_FALSE(ReadLines(Dir + "/none.txt", lines));
}

}  // namespace
}  // namespace orv
