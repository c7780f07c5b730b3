// The music pieces as both backends keep them: named when the game starts,
// read and checked from their files only when first asked for, so a game
// with the music off reads none.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orv {

// A piece's file as the music component takes it: dir/name.mid (found ignoring
// letter case), read whole and checked as a Standard MIDI File. Report is ""
// when Bytes may go to the synthesiser; Damaged tells a refused file from a
// missing or unreadable one.
struct TPieceFile {
  std::string Report;
  bool Damaged = false;
  std::vector<uint8_t> Bytes;
};
TPieceFile ReadPieceFile(const std::string& programDir, const std::string& dir, const std::string& name);

class TPieceShelf {
 public:
  using TReport = std::function<void(const std::string&)>;
  // Where the pieces are and their names; nothing is read.
  void Name(const std::string& dir, const std::vector<std::string>& names);
  // The bytes of a piece, read when first asked for; nullptr when it cannot
  // be played, after reporting why (a missing or unreadable file is looked
  // for again the next time, a damaged one is refused for good).
  const std::vector<uint8_t>* Take(const std::string& programDir, const std::string& name, const TReport& report);
  bool Loaded(const std::string& name) const;
  // The pieces read so far, lower case, in the order they were read.
  const std::vector<std::string>& LoadOrder() const { return Order_; }
  void Clear();

 private:
  std::string Dir_;
  std::vector<std::string> Names_;  // as named
  std::map<std::string, std::vector<uint8_t>> Loaded_;
  std::vector<std::string> Refused_, Order_;
};

}  // namespace orv
