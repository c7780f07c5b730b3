// Failure reports of the sound and music components and the path rules they
// share. Both backends use these so a test run and the real game show the
// same texts.
#pragma once
#include <string>

#include "platform/FileReports.h"
#include "platform/Files.h"
#include "platform/Language.h"

namespace orv {

// A wave file that is missing or not a readable wave.
inline std::string WaveLoadReport(const std::string& path) { return TrF("%s を読み込めません", path); }
inline std::string WaveLoadReport(const std::string& path, const std::string& reason) {
  return reason.empty() ? WaveLoadReport(path) : ReadFailure(path, reason);
}

// A music piece whose file is missing when the pieces are loaded.
inline std::string MissingPieceReport(const std::string& name) { return TrF("%s.mid が見つかりません", name); }

// A piece whose file is there but cannot be read as music.
inline std::string PieceLoadReport(const std::string& name) { return TrF("%s.mid を読み込めません", name); }
inline std::string PieceLoadReport(const std::string& name, const std::string& reason) {
  return ReadFailure(name + ".mid", reason);
}

// A piece asked for that was never loaded.
inline std::string UnloadedPieceReport(const std::string& name) {
  return TrF("再生しようとした%s.midはまだ読み込まれていないか、読み込みに失敗しています。スペルを確認してください。",
             name);
}

// The devices accept game paths ("wav\wav_bomb.wav", relative to the program
// folder) as well as absolute ones; either way a component whose exact name is
// missing is found ignoring letter case.
inline std::string LocateDeviceFile(const std::string& programDir, const std::string& path) {
  if (!path.empty() && path[0] == '/') return ResolvePath("/", path.substr(1));
  return ResolvePath(programDir, path);
}

// The file of a music piece: dir/name.mid, dir relative or absolute.
inline std::string LocatePieceFile(const std::string& programDir, std::string dir, const std::string& name) {
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  if (dir.empty()) return LocateDeviceFile(programDir, name + ".mid");
  if (dir == "/") return LocateDeviceFile(programDir, "/" + name + ".mid");
  return LocateDeviceFile(programDir, dir + "/" + name + ".mid");
}

// ASCII lower case for names compared without regard to letter case.
inline std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace orv
