#include "platform/store/wal_check.hpp"

#include <cstdint>
#include <optional>

namespace gelmo {
namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kFrameHeaderSize = 24;
constexpr uint32_t kMagic = 0x377f0682;  // the low bit says the checksum words are big-endian
constexpr uint32_t kVersion = 3007000;

uint32_t Big32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t Little32(const unsigned char* p) {
  return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[0]);
}

struct Checksum {
  uint32_t s1 = 0;
  uint32_t s2 = 0;
  bool operator==(const Checksum&) const = default;
};

// SQLite's log checksum: two running sums over pairs of 32-bit words.
Checksum Sum(bool bigEndian, const unsigned char* data, size_t size, Checksum seed) {
  for (size_t i = 0; i + 8 <= size; i += 8) {
    const uint32_t a = bigEndian ? Big32(data + i) : Little32(data + i);
    const uint32_t b = bigEndian ? Big32(data + i + 4) : Little32(data + i + 4);
    seed.s1 += a + seed.s2;
    seed.s2 += b + seed.s1;
  }
  return seed;
}

Checksum Stored(const unsigned char* p) {
  return {Big32(p), Big32(p + 4)};
}

struct Log {
  const unsigned char* data;
  size_t size;
  bool bigEndian;
  uint32_t pageSize;
  const unsigned char* salt;  // 8 bytes in the header, repeated in every frame of this generation

  size_t FrameSize() const { return kFrameHeaderSize + pageSize; }
  size_t FullFrames() const { return (size - kHeaderSize) / FrameSize(); }
  const unsigned char* Frame(size_t i) const { return data + kHeaderSize + i * FrameSize(); }

  // Whether frame i belongs to this generation of the log and its checksum, continued
  // from `seed`, matches the one it stores.
  bool Valid(size_t i, Checksum seed) const {
    const unsigned char* f = Frame(i);
    if (Big32(f) == 0) return false;  // page numbers start at 1
    for (int k = 0; k < 8; ++k)
      if (f[8 + k] != salt[k]) return false;
    Checksum c = Sum(bigEndian, f, 8, seed);
    c = Sum(bigEndian, f + kFrameHeaderSize, pageSize, c);
    return c == Stored(f + 16);
  }
  bool IsCommit(size_t i) const { return Big32(Frame(i) + 4) != 0; }
  bool HasCurrentSalts(size_t i) const {
    const unsigned char* f = Frame(i);
    for (int k = 0; k < 8; ++k)
      if (f[8 + k] != salt[k]) return false;
    return true;
  }
};

// Whether `header`, in front of the frames of `wal`, is a valid log header whose generation the
// first frame belongs to and verifies in.
bool OpensFirstFrame(const std::string& header, std::string_view wal) {
  const auto* h = reinterpret_cast<const unsigned char*>(header.data());
  const uint32_t magic = Big32(h);
  const uint32_t pageSize = Big32(h + 8);
  if ((magic & ~1u) != kMagic || Big32(h + 4) != kVersion || pageSize < 512 || pageSize > 65536 ||
      (pageSize & (pageSize - 1)) != 0 || wal.size() < kHeaderSize + kFrameHeaderSize + pageSize)
    return false;
  const bool bigEndian = (magic & 1u) != 0;
  const Checksum headerSum = Sum(bigEndian, h, 24, {});
  if (!(headerSum == Stored(h + 24))) return false;
  const Log log{reinterpret_cast<const unsigned char*>(wal.data()), wal.size(), bigEndian, pageSize, h + 16};
  return log.Valid(0, headerSum);
}

}  // namespace

std::optional<std::string> WalCheck::MendHeader(std::string_view wal) {
  if (wal.size() <= kHeaderSize) return std::nullopt;
  std::string header(wal.substr(0, kHeaderSize));
  // A plain string and a count (not an optional, which GCC 12 under ASan takes for read before
  // it is set, failing a -Werror build).
  std::string mended;
  int ways = 0;
  for (size_t bit = 0; bit < kHeaderSize * 8; ++bit) {
    const char mask = static_cast<char>(1u << (bit % 8));
    header[bit / 8] ^= mask;
    if (OpensFirstFrame(header, wal)) {
      if (++ways > 1) return std::nullopt;  // two ways to read it: neither is trusted
      mended = header;
    }
    header[bit / 8] ^= mask;
  }
  if (ways == 0) return std::nullopt;
  return mended;
}

std::string WalCheck::FindDamage(std::string_view wal) {
  const auto* data = reinterpret_cast<const unsigned char*>(wal.data());
  const size_t size = wal.size();
  // A log cut inside its header holds no frame: nothing in it could be replayed.
  if (size <= kHeaderSize) return {};
  // SQLite ignores a log whose header fails its check as a whole, frames and commits included.
  // The header is written and synced before the first frame of its generation, so frames
  // behind a header that fails its check mean the header was damaged afterwards.
  const uint32_t magic = Big32(data);
  const uint32_t pageSize = Big32(data + 8);
  const bool bigEndian = (magic & 1u) != 0;
  const Checksum headerSum = Sum(bigEndian, data, 24, {});
  const bool headerValid = (magic & ~1u) == kMagic && Big32(data + 4) == kVersion && pageSize >= 512 &&
                           pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0 &&
                           headerSum == Stored(data + 24);
  if (!headerValid)
    return "the write-ahead log's header fails its check, so none of its frames can be replayed";

  const Log log{data, size, bigEndian, pageSize, data + 16};
  const size_t frames = log.FullFrames();
  // Where replay stops.
  Checksum running = headerSum;
  size_t replayed = 0;
  while (replayed < frames && log.Valid(replayed, running)) {
    running = Stored(log.Frame(replayed) + 16);
    ++replayed;
  }
  for (size_t j = replayed + 1; j < frames; ++j)
    if (log.IsCommit(j) && log.HasCurrentSalts(j))
      return "the write-ahead log holds a committed write after a frame that fails its check";
  return {};
}

}  // namespace gelmo
