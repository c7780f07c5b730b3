// The data archive: a ZIP container whose entries are bitmaps by name.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Surface.h"

namespace orv {

// Inflates the raw DEFLATE stream in[0, inSize) into out[0, outSize). progress
// (when set) is told now and then, and at the end, how many bytes of out are
// final. True when the stream is whole, well formed (as zlib judges it) and
// gives exactly outSize bytes.
bool InflateRaw(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize,
                const std::function<void(size_t)>& progress = {});

class TArchive {
 public:
  TArchive();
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
  // Reads entry name as a bitmap into picture (LoadBMPFromMemory under that
  // name; its colour key is left alone). Returns "" or the message of the
  // read or of the bitmap; on failure picture is unchanged.
  std::string ReadPicture(const std::string& name, TDDDDSurface& picture) const;
  // Starts reading and decoding the named pictures on worker threads (each
  // with its own handle on the file), so that ReadPicture finds them done.
  // ReadPicture gives the same pixels and messages either way: a picture no
  // worker has started yet it reads itself, and one SDL's loader must read
  // is decoded on the calling thread. Each prefetched picture serves one
  // ReadPicture; what is never asked for is dropped by Close.
  void Prefetch(const std::vector<std::string>& names);
  // Pictures the own decoder took on but could not give whole with the right
  // CRC, so that libzip read them again (damaged entries; for a healthy
  // archive a fault of the decoder). Counted since the object was made.
  size_t DecoderFallbacks() const { return Fallbacks_.load(); }

 private:
  struct TPrefetch;
  mutable std::atomic<size_t> Fallbacks_{0};
  void* Zip_ = nullptr;
  std::string Path_;
  std::unique_ptr<TPrefetch> Prefetch_;
};

// Writes a ZIP with the given entries (used by the asset generator). Returns "" or a message.
std::string WriteArchive(const std::string& path,
                         const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries);

}  // namespace orv
