// File names as the game writes them ("bmp\Sk_Sea.bmp") resolved in a folder,
// ignoring letter case where the exact name is missing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// Joins dir (with or without a trailing separator) and a relative path whose
// separators may be backslashes; each component missing under its exact name
// is looked up ignoring ASCII letter case. The result may name no file.
std::string ResolvePath(const std::string& dir, const std::string& relative);
bool FileExists(const std::string& path);
// CRC-32 (the ZIP polynomial) of bytes: the check line of the files the game writes.
uint32_t Crc32(const std::string& bytes);
bool DirectoryExists(const std::string& path);
// File names (not paths) in dir matching a pattern with '*' and '?', ignoring
// letter case, sorted by name.
std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern);
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
// Writes in place: for scratch copies only; the game's own files go through
// WriteFileWhole.
bool WriteFileBytes(const std::string& path, const void* data, size_t size);

// The one writer of the files the game keeps: bytes go to path + ".tmp" in
// the same folder, are flushed to the disk and renamed over path, so path
// holds either its old bytes or all the new ones. On failure the temporary is
// removed and the reason, naming path, is returned; "" when written.
std::string WriteFileWhole(const std::string& path, const std::string& bytes);
// The same in two steps, for writers that open the file themselves: an empty
// temporary beside path (its name in tmp), then, once it is written,
// CommitTempFile flushes it and renames it over path (or removes it and gives
// the reason).
std::string ReserveTempFile(const std::string& path, std::string& tmp);
std::string CommitTempFile(const std::string& tmp, const std::string& path);
// Makes dir and any missing folder above it; "" or the reason.
std::string MakeFolders(const std::string& dir);
// Whether a file can be made in dir: tried by making and removing one, since
// permission bits alone do not tell (read-only mounts, root, ACLs).
bool FolderWritable(const std::string& dir);

// Where the game keeps what it writes. A writable program folder keeps
// everything beside the program, as a portable game does; otherwise the
// player's data folder: $XDG_DATA_HOME/orvanta/ when that is an absolute path
// (relative ones are ignored, as the XDG rules say), else
// $HOME/.local/share/orvanta/. Unset variables are empty. With neither, the
// program folder is kept (its writes then fail and are reported).
struct TWriteEnv {
  std::string XdgDataHome;
  std::string Home;
};
TWriteEnv WriteEnvFromProcess();
// programDir and the result end in a separator.
std::string ChooseWriteDir(const std::string& programDir, bool writable, const TWriteEnv& env);
// Lines of a text file without line ends (CR LF, LF or CR).
bool ReadLines(const std::string& path, std::vector<std::string>& lines);

}  // namespace orv
