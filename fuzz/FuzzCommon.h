// Helpers shared by the fuzz targets: a scratch folder of the process's own
// (every worker gets one, in memory where the system has /dev/shm, or under
// ORV_FUZZ_SCRATCH, which scripts/fuzz.sh removes after the run with what
// crashed workers left) and a way to put the input there as a file, for the
// loaders that read files.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace orvfuzz {

inline std::string ScratchDir() {
  static const std::string dir = [] {
    std::error_code ec;
    const char* chosen = getenv("ORV_FUZZ_SCRATCH");
    std::filesystem::path base = chosen && *chosen ? chosen : "/dev/shm";
    if (access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path(ec);
    std::string t = (base / "orv-fuzz-XXXXXX").string();
    if (!mkdtemp(t.data())) abort();
    static const std::string made = t;
    atexit([] {
      std::error_code e;
      std::filesystem::remove_all(made, e);
    });
    return t + "/";
  }();
  return dir;
}

// Writes the input as ScratchDir() + name (its folders made); returns the path.
inline std::string PutFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = ScratchDir() + name;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  out.close();
  if (!out) abort();
  return path;
}

// Libraries built without coverage (SDL, the mixer, libzip, the synthesiser)
// tell the fuzzer nothing about how far an input got into them. What they
// answer does: each distinct answer (an error text, a format) reaches one of
// these functions, whose coverage makes the input worth keeping.
template <int N>
[[gnu::noinline]] void Mark() {
  static volatile int hits;
  hits = hits + 1;
}
template <int... I>
constexpr std::array<void (*)(), sizeof...(I)> MarkTable(std::integer_sequence<int, I...>) {
  return {&Mark<I>...};
}
// Digits (positions, lengths, sizes) are left out: the words tell the cases apart.
inline void MarkOutcome(std::string_view outcome) {
  static constexpr auto table = MarkTable(std::make_integer_sequence<int, 128>{});
  std::string words;
  for (char c : outcome)
    if (c < '0' || c > '9') words += c;
  table[std::hash<std::string>{}(words) % table.size()]();
}

// A broken promise of the code under test: printed, then a crash the fuzzer records.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  abort();
}

}  // namespace orvfuzz
