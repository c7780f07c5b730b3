/*
 * Writes archives with WriteArchive and reads them back through TArchive, as real files in a
 * temporary folder made anew for each test. Both report by a returned string: empty means success,
 * and a failure's text names the file or the entry concerned. An archive has to be opened before
 * entries can be read, and closing it drops its names. Damage is made by changing the written
 * bytes directly, which separates faults that Open refuses from those that show only when an entry
 * is read.
 */
#include "platform/Archive.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;
using TEntries = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Pseudo-random bytes that do not compress, from a fixed seed.
std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  // Unsigned arithmetic wraps at 32 bits, so a seed gives the same bytes on every run. Bits 16 to
  // 23 are taken because the low bits of such a generator repeat after a short cycle.
  for (auto& b : v) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  return v;
}

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "orv_zip_XXXXXX";
    // mkdtemp replaces the X's in tmpl itself, so Dir is copied from it only after the call has
    // succeeded.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    Dir = tmpl;
  }
  void TearDown() override { fs::remove_all(Dir); }

  // A file that cannot be opened gives an empty vector and no failure of its own, so callers check
  // the size where that matters.
  std::vector<uint8_t> FileBytes(const std::string& p) const {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void PutFile(const std::string& p, const std::vector<uint8_t>& b) const {
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the caller opens it.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }

  // Covers data that shrinks, no data at all, noise longer than 64 KiB and a very short entry. The
  // names are not in alphabetical order, so a reader that sorted them would fail the round trip.
  const TEntries Sample = {
      {"Sk_Sea.bmp", Bytes(std::string(3000, 'A') + "BM")},  // compresses well
      {"empty.bmp", {}},
      {"noise.bin", Noise(70000, 7)},
      {"chip.bmp", Bytes("BM chips")},
  };
  std::string Dir;
};

TEST_F(ArchiveTest, RoundTripKeepsNamesOrderAndBytes) {
  const std::string path = Dir + "/orv.qda";
  ASSERT_EQ(WriteArchive(path, Sample), "");
  TArchive a;
  ASSERT_EQ(a.Open(path), "");
  EXPECT_TRUE(a.IsOpen());
  EXPECT_EQ(a.Names(), (std::vector<std::string>{"Sk_Sea.bmp", "empty.bmp", "noise.bin", "chip.bmp"}));
  for (const auto& [name, data] : Sample) {
    // Old content in out shows that Read replaces it rather than appending; for empty.bmp the
    // three bytes must go.
    std::vector<uint8_t> out = {1, 2, 3};
    EXPECT_EQ(a.Read(name, out), "") << name;
    EXPECT_EQ(out, data) << name;
  }
  a.Close();
  EXPECT_FALSE(a.IsOpen());
  EXPECT_TRUE(a.Names().empty());
}

TEST_F(ArchiveTest, LookupIgnoresCaseButPrefersTheExactName) {
  const std::string path = Dir + "/case.qda";
  ASSERT_EQ(
      WriteArchive(path, {{"Title.BMP", Bytes("upper")}, {"title.bmp", Bytes("lower")}, {"Menu.bmp", Bytes("m")}}), "");
  TArchive a;
  ASSERT_EQ(a.Open(path), "");
  struct TCase {
    const char *Ask, *Expect;
  };
  // An exact match wins wherever it stands. TITLE.bmp matches neither title exactly and gets
  // "upper", the first of the two in the archive.
  for (const TCase& c : {TCase{"title.bmp", "lower"}, TCase{"Title.BMP", "upper"}, TCase{"TITLE.bmp", "upper"},
                         TCase{"MENU.BMP", "m"}, TCase{"menu.bmp", "m"}}) {
    std::vector<uint8_t> out;
    ASSERT_EQ(a.Read(c.Ask, out), "") << c.Ask;
    EXPECT_EQ(out, Bytes(c.Expect)) << c.Ask;
  }
}

TEST_F(ArchiveTest, MissingEntryAndUnopenedArchiveReport) {
  const std::string path = Dir + "/orv.qda";
  ASSERT_EQ(WriteArchive(path, Sample), "");
  TArchive a;
  std::vector<uint8_t> out = {42};
  // Reading before Open must give a message, not an empty result taken for success. out keeps its
  // 42 through this failure and the next one.
  EXPECT_NE(a.Read("Sk_Sea.bmp", out), "");
  ASSERT_EQ(a.Open(path), "");
  const std::string msg = a.Read("Sk_Sky.bmp", out);
  EXPECT_NE(msg.find("orv.qda"), std::string::npos) << msg;
  EXPECT_NE(msg.find("Sk_Sky.bmp"), std::string::npos) << msg;
  EXPECT_EQ(out, std::vector<uint8_t>{42});  // untouched on failure
  EXPECT_NE(a.Read("Sk_Sea.bm", out), "");   // no prefix matching
}

TEST_F(ArchiveTest, DamagedFilesAreRefusedWithAMessage) {
  const std::string good = Dir + "/good.qda";
  ASSERT_EQ(WriteArchive(good, Sample), "");
  const std::vector<uint8_t> bytes = FileBytes(good);
  ASSERT_GT(bytes.size(), 100u);

  struct TCase {
    const char* Name;
    std::vector<uint8_t> Content;
  };
  // A ZIP file's directory stands at its end, so the half file still begins like an archive but
  // has lost the list of its entries.
  std::vector<TCase> cases = {
      {"text.qda", Bytes("this is not an archive at all\n")},
      {"empty.qda", {}},
      {"half.qda", std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2))},
  };
  for (const TCase& c : cases) {
    const std::string path = Dir + "/" + c.Name;
    PutFile(path, c.Content);
    TArchive a;
    const std::string msg = a.Open(path);
    EXPECT_NE(msg.find(c.Name), std::string::npos) << c.Name << ": " << msg;
    EXPECT_FALSE(a.IsOpen()) << c.Name;
  }
  TArchive a;
  EXPECT_NE(a.Open(Dir + "/none.qda").find("none.qda"), std::string::npos);
}

TEST_F(ArchiveTest, CorruptEntryDataIsReportedOnRead) {
  const std::string path = Dir + "/crc.qda";
  const std::vector<uint8_t> payload = Noise(5000, 3);  // stored almost as is
  ASSERT_EQ(WriteArchive(path, {{"pic.bmp", payload}}), "");
  std::vector<uint8_t> bytes = FileBytes(path);
  // Flip a byte in the middle of the entry's data (after the 30-byte local
  // header and the 7-byte name).
  ASSERT_GT(bytes.size(), 2600u);
  // XOR with a nonzero value is sure to change the byte. The headers and the directory stay whole,
  // so Open succeeds below and only Read can notice the damage.
  bytes[30 + 7 + 2500] ^= 0x5A;
  PutFile(path, bytes);
  TArchive a;
  ASSERT_EQ(a.Open(path), "");
  std::vector<uint8_t> out;
  const std::string msg = a.Read("pic.bmp", out);
  EXPECT_NE(msg.find("pic.bmp"), std::string::npos) << msg;
  EXPECT_TRUE(out.empty());
}

// What is wrong is said in the game's language, as it is: an entry whose
// data ends before its size is cut short (libzip itself has no error for
// it), a folder is a folder, a FIFO is not waited on.
TEST_F(ArchiveTest, ReportsSayWhatIsWrong) {
  const std::string good = Dir + "/good.qda";
  ASSERT_EQ(WriteArchive(good, {{"Sk_Sea.bmp", Bytes(std::string(3000, 'A') + "BM")}}), "");
  std::vector<uint8_t> longer = FileBytes(good);
  // The entry says it holds 4000 bytes, in its local and its central header.
  auto put32 = [&](size_t at, uint32_t v) {
    // ZIP header fields are little-endian, lowest byte first.
    for (int i = 0; i < 4; ++i) longer[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  // The only entry starts at byte 0, so its local header has the unpacked size at 22. The central
  // record is found by its signature and has the size at 24. Both now claim 4000 where the data
  // unpacks to 3002 bytes.
  put32(22, 4000);
  for (size_t i = 0; i + 4 < longer.size(); ++i)
    if (longer[i] == 'P' && longer[i + 1] == 'K' && longer[i + 2] == 1 && longer[i + 3] == 2) put32(i + 24, 4000);
  struct TCase {
    const char* Name;
    std::function<void(const std::string&)> Make;
    std::string Open, Read;  // the reasons, "" none
  };
  const TCase cases[] = {
      {"text", [&](const std::string& p) { PutFile(p, Bytes("not an archive\n")); }, "ZIP アーカイブではありません", ""},
      {"empty", [&](const std::string& p) { PutFile(p, {}); }, "空のファイルです", ""},
      {"folder", [](const std::string& p) { fs::create_directory(p); }, "フォルダです", ""},
      {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "通常のファイルではありません", ""},
      {"data shorter than its size", [&](const std::string& p) { PutFile(p, longer); }, "", "途中で切れています"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = Dir + "/orv.qda";
    // All cases share one path, so whatever the last one left there, be it file, folder or FIFO,
    // has to go first.
    fs::remove_all(path);
    c.Make(path);
    TArchive a;
    const std::string opened = a.Open(path);
    // A reason in Open means the archive must be refused and there is nothing to read. Otherwise
    // it must open, and the reason in Read is expected from Read and ReadPicture alike.
    if (!c.Open.empty()) {
      EXPECT_EQ(opened, path + " を読み込めません（" + c.Open + "）");
      continue;
    }
    ASSERT_EQ(opened, "");
    std::vector<uint8_t> out;
    EXPECT_EQ(a.Read("Sk_Sea.bmp", out), path + " の Sk_Sea.bmp を読み込めません（" + c.Read + "）");
    TDDDDSurface pic;
    EXPECT_EQ(a.ReadPicture("Sk_Sea.bmp", pic), path + " の Sk_Sea.bmp を読み込めません（" + c.Read + "）");
  }
}

TEST_F(ArchiveTest, WritingIsDeterministic) {
  const std::string a = Dir + "/a.qda", b = Dir + "/b.qda";
  ASSERT_EQ(WriteArchive(a, Sample), "");
  ASSERT_EQ(WriteArchive(b, Sample), "");
  const std::vector<uint8_t> first = FileBytes(a);
  // Without this check, two files that could not be read would compare as equal.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, FileBytes(b));
  // Overwriting an existing archive gives the same bytes again.
  ASSERT_EQ(WriteArchive(a, Sample), "");
  EXPECT_EQ(FileBytes(a), first);
  // The bitmaps compress: the archive is smaller than the large entry alone.
  TEntries big = {{"sky.bmp", std::vector<uint8_t>(200000, 0x40)}};
  ASSERT_EQ(WriteArchive(a, big), "");
  // The limit is a tenth of the 200000 equal bytes written.
  EXPECT_LT(FileBytes(a).size(), 20000u);
}

// An archive without entries is still a valid file, unlike the file of 0 bytes that Open refuses.
TEST_F(ArchiveTest, EmptyArchiveOpensWithNoEntries) {
  const std::string path = Dir + "/none.qda";
  ASSERT_EQ(WriteArchive(path, {}), "");
  TArchive a;
  ASSERT_EQ(a.Open(path), "");
  EXPECT_TRUE(a.Names().empty());
  std::vector<uint8_t> out;
  EXPECT_NE(a.Read("x.bmp", out), "");
}

// The entry is one byte over 64 MiB unpacked, though its zeros pack small. The refusal comes from
// Read, not Open, and leaves the other entry readable.
TEST_F(ArchiveTest, OversizedEntryIsRefused) {
  const std::string path = Dir + "/big.qda";
  ASSERT_EQ(WriteArchive(path, {{"huge.bmp", std::vector<uint8_t>((64u << 20) + 1, 0)}, {"ok.bmp", Bytes("ok")}}), "");
  TArchive a;
  ASSERT_EQ(a.Open(path), "");
  std::vector<uint8_t> out;
  const std::string msg = a.Read("huge.bmp", out);
  EXPECT_NE(msg.find("huge.bmp"), std::string::npos) << msg;
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(a.Read("ok.bmp", out), "");
  EXPECT_EQ(out, Bytes("ok"));
}

TEST_F(ArchiveTest, WriteFailureNamesTheFile) {
  const std::string msg = WriteArchive(Dir + "/no/such/dir/x.qda", Sample);
  EXPECT_NE(msg.find("x.qda"), std::string::npos) << msg;
  // Only an exact repeat of a name is refused; names that differ in case, as in the lookup test,
  // may stand side by side.
  const std::string dup = WriteArchive(Dir + "/dup.qda", {{"a.bmp", Bytes("1")}, {"a.bmp", Bytes("2")}});
  EXPECT_NE(dup.find("a.bmp"), std::string::npos) << dup;
}

}  // namespace
}  // namespace orv
