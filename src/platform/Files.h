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
bool WriteFileBytes(const std::string& path, const void* data, size_t size);
// Lines of a text file without line ends (CR LF, LF or CR).
bool ReadLines(const std::string& path, std::vector<std::string>& lines);

}  // namespace orv
