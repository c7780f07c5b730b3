// The data archive: a ZIP container whose entries are bitmaps by name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

class TArchive {
 public:
  TArchive() = default;
  ~TArchive();
  TArchive(const TArchive&) = delete;
  TArchive& operator=(const TArchive&) = delete;
  // Returns "" or a message naming the file and the failure.
  std::string Open(const std::string& path);
  void Close();
  bool IsOpen() const { return Zip_ != nullptr; }
  // Reads entry name (exact first, then ignoring letter case). Returns "" or a message.
  std::string Read(const std::string& name, std::vector<uint8_t>& out) const;
  std::vector<std::string> Names() const;

 private:
  void* Zip_ = nullptr;
  std::string Path_;
};

// Writes a ZIP with the given entries (used by the asset generator). Returns "" or a message.
std::string WriteArchive(const std::string& path,
                         const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries);

}  // namespace orv
