#include "platform/PieceShelf.h"

#include <algorithm>

#include "platform/DeviceReports.h"
#include "platform/Files.h"
#include "platform/MidiCheck.h"

namespace orv {

TPieceFile ReadPieceFile(const std::string& programDir, const std::string& dir, const std::string& name) {
  TPieceFile piece;
  const std::string file = LocatePieceFile(programDir, dir, name);
  TReadInfo info;
  // Only a regular file is read: a FIFO would hold the read for good.
  if (std::string why = ReadWholeFile(file, piece.Bytes, kMaxPieceBytes, &info); !why.empty()) {
    piece.Report = info.Missing ? MissingPieceReport(name) : PieceLoadReport(name, why);
    piece.Bytes.clear();
    return piece;
  }
  // The synthesiser's reader loops forever over some damaged files, on the
  // audio thread: only checked bytes reach it.
  const std::string damage = CheckMidiFile(piece.Bytes.data(), piece.Bytes.size());
  if (!damage.empty()) {
    piece.Report = DamagedPieceReport(name, damage);
    piece.Damaged = true;
    piece.Bytes.clear();
  }
  return piece;
}

void TPieceShelf::Name(const std::string& dir, const std::vector<std::string>& names) {
  Dir_ = dir;
  for (const std::string& n : names)
    if (std::none_of(Names_.begin(), Names_.end(), [&](const std::string& k) { return LowerAscii(k) == LowerAscii(n); }))
      Names_.push_back(n);
}

const std::vector<uint8_t>* TPieceShelf::Take(const std::string& programDir, const std::string& name,
                                              const TReport& report) {
  const std::string key = LowerAscii(name);
  auto it = Loaded_.find(key);
  if (it != Loaded_.end()) return &it->second;
  if (std::find(Refused_.begin(), Refused_.end(), key) != Refused_.end()) return nullptr;
  auto named = std::find_if(Names_.begin(), Names_.end(), [&](const std::string& k) { return LowerAscii(k) == key; });
  if (named == Names_.end()) {
    report(UnloadedPieceReport(name));
    return nullptr;
  }
  // Reported by the name the file was given, as the game names its files.
  TPieceFile piece = ReadPieceFile(programDir, Dir_, *named);
  if (!piece.Report.empty()) {
    report(piece.Report);
    if (piece.Damaged)
      Refused_.push_back(key);
    else
      report(UnloadedPieceReport(name));
    return nullptr;
  }
  Order_.push_back(key);
  return &(Loaded_[key] = std::move(piece.Bytes));
}

bool TPieceShelf::Loaded(const std::string& name) const { return Loaded_.count(LowerAscii(name)) != 0; }

void TPieceShelf::Clear() {
  Dir_.clear();
  Names_.clear();
  Loaded_.clear();
  Refused_.clear();
  Order_.clear();
}

}  // namespace orv
