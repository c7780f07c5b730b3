// A game object on the headless backend with the start-up tables built.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/ORVmain.h"
#include "platform/headless/Headless.h"

namespace orv::test {

// The folders MakeTempDir made, removed when the test program ends, so that a run of
// the suite leaves nothing behind in the temp dir (a crashed test keeps its folder to look at).
struct TTempDirs {
  std::vector<std::string> Made;
  ~TTempDirs() {
    std::error_code ec;
    for (const std::string& d : Made) std::filesystem::remove_all(d, ec);
  }
};
inline TTempDirs& MadeTempDirs() {
  static TTempDirs dirs;
  return dirs;
}

// A fresh folder under the test temp dir, with a trailing separator.
inline std::string MakeTempDir() {
  std::string t = (std::filesystem::temp_directory_path() / "orvtest-XXXXXX").string();
  if (!mkdtemp(t.data())) return {};
  MadeTempDirs().Made.push_back(t);
  return t + "/";
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The smallest music piece the music component takes: a header and one empty track.
inline std::string MinimalMidi() {
  return std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk\0\0\0\x04\0\xFF\x2F\0", 26);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct TTestGame {
  explicit TTestGame(const std::string& dir = "/nonexistent/", bool tables = true) : H(dir), F(H.Devices()) {
    F.SeedFixed = true;
    F.FixedSeed = 0;
    F.ProgramDir = dir;
    if (tables) F.InitGameTables();
  }
  THeadless H;
  TForm1 F;
};

}  // namespace orv::test
