// PNG encoding. The deflate stream uses fixed Huffman codes (RFC 1951, block type 1) and a
// greedy LZ77 with a hash of the next three bytes and a bounded chain walk: far from optimal,
// but a sprite sheet that is mostly flat checker shrinks by an order of magnitude and the code
// stays small enough to check by eye.
#include "art/art_png.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.hpp"

namespace gelmo {
namespace {

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : _out(out) {}
  // Writes `count` bits of `bits`, least significant first (deflate's bit order).
  void Bits(uint32_t bits, int count) {
    _acc |= uint64_t(bits) << _n;
    _n += count;
    while (_n >= 8) {
      _out.push_back(uint8_t(_acc));
      _acc >>= 8;
      _n -= 8;
    }
  }
  // Huffman codes are defined most significant bit first.
  void Code(uint32_t code, int length) {
    uint32_t r = 0;
    for (int i = 0; i < length; ++i) r |= ((code >> i) & 1u) << (length - 1 - i);
    Bits(r, length);
  }
  void Flush() {
    if (_n > 0) _out.push_back(uint8_t(_acc));
    _acc = 0;
    _n = 0;
  }

 private:
  std::vector<uint8_t>& _out;
  uint64_t _acc = 0;
  int _n = 0;
};

void Literal(BitWriter& w, int v) {
  if (v < 144) w.Code(0x30 + v, 8);
  else if (v < 256) w.Code(0x190 + (v - 144), 9);
  else if (v < 280) w.Code(v - 256, 7);
  else w.Code(0xc0 + (v - 280), 8);
}

constexpr int kLenBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                              35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769,
                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void Match(BitWriter& w, int len, int dist) {
  int li = 28;
  while (kLenBase[li] > len) --li;
  Literal(w, 257 + li);
  if (kLenExtra[li]) w.Bits(uint32_t(len - kLenBase[li]), kLenExtra[li]);
  int di = 29;
  while (kDistBase[di] > dist) --di;
  w.Code(uint32_t(di), 5);
  if (kDistExtra[di]) w.Bits(uint32_t(dist - kDistBase[di]), kDistExtra[di]);
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
  constexpr int kWindow = 32768, kHashBits = 15, kMaxChain = 24, kMaxLen = 258;
  std::vector<uint8_t> out;
  out.reserve(in.size() / 4 + 64);
  BitWriter w(out);
  w.Bits(1, 1);  // final block
  w.Bits(1, 2);  // fixed Huffman
  std::vector<int> head(size_t(1) << kHashBits, -1), prev(in.size(), -1);
  auto hash = [&](size_t i) {
    return (uint32_t(in[i]) * 0x1e35a7bdu ^ uint32_t(in[i + 1]) * 0x9e3779b1u ^ uint32_t(in[i + 2])) >>
           (32 - kHashBits) & ((1u << kHashBits) - 1);
  };
  auto insert = [&](size_t i) {
    if (i + 2 >= in.size()) return;
    uint32_t h = hash(i);
    prev[i] = head[h];
    head[h] = int(i);
  };
  size_t i = 0;
  while (i < in.size()) {
    int bestLen = 0, bestDist = 0;
    if (i + 2 < in.size()) {
      int cand = head[hash(i)];
      int maxLen = int(std::min<size_t>(kMaxLen, in.size() - i));
      for (int chain = 0; cand >= 0 && chain < kMaxChain && int(i) - cand <= kWindow; ++chain) {
        int l = 0;
        while (l < maxLen && in[size_t(cand) + l] == in[i + l]) ++l;
        if (l > bestLen) {
          bestLen = l;
          bestDist = int(i) - cand;
          if (l == maxLen) break;
        }
        cand = prev[size_t(cand)];
      }
    }
    if (bestLen >= 3) {
      Match(w, bestLen, bestDist);
      for (int k = 0; k < bestLen; ++k) insert(i + k);
      i += size_t(bestLen);
    } else {
      Literal(w, in[i]);
      insert(i);
      ++i;
    }
  }
  Literal(w, 256);  // end of block
  w.Flush();
  return out;
}

void Be32(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}

void Chunk(std::vector<uint8_t>& png, const char type[4], const std::vector<uint8_t>& data) {
  Be32(png, uint32_t(data.size()));
  size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  Be32(png, Crc32(png.data() + start, png.size() - start));
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  const auto& t = CrcTable();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = t[(crc ^ data[i]) & 255] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler) {
  uint32_t a = adler & 0xffff, b = adler >> 16;
  while (size > 0) {
    size_t n = std::min<size_t>(size, 5552);  // largest run before the sums can overflow
    size -= n;
    for (size_t i = 0; i < n; ++i) {
      a += data[i];
      b += a;
    }
    data += n;
    a %= 65521;
    b %= 65521;
  }
  return (b << 16) | a;
}

std::vector<uint8_t> EncodePng(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != size_t(image.width) * size_t(image.height))
    return {};
  const size_t stride = size_t(image.width) * 4;
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * size_t(image.height));
  std::vector<uint8_t> row(stride), above(stride, 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint32_t p = image.at(x, y);
      uint8_t* q = &row[size_t(x) * 4];
      q[0] = uint8_t(p), q[1] = uint8_t(p >> 8), q[2] = uint8_t(p >> 16), q[3] = uint8_t(p >> 24);
    }
    raw.push_back(2);  // "up" filter: flat areas become runs of zeros
    for (size_t i = 0; i < stride; ++i) raw.push_back(uint8_t(row[i] - above[i]));
    std::swap(row, above);
  }
  std::vector<uint8_t> z{0x78, 0x01};
  std::vector<uint8_t> body = Deflate(raw);
  z.insert(z.end(), body.begin(), body.end());
  Be32(z, Adler32(raw.data(), raw.size()));

  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  Be32(ihdr, uint32_t(image.width));
  Be32(ihdr, uint32_t(image.height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit, RGBA, deflate, adaptive filters, no interlace
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  return png;
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
  std::vector<uint8_t> png = EncodePng(image);
  if (png.empty()) {
    if (error) *error = "art: cannot encode an empty or inconsistent image as PNG";
    return false;
  }
  // Written beside the target and renamed over it once complete: a failed write leaves no
  // truncated picture and removes nothing but its own temporary file.
  std::string why;
  if (!Files::WriteWhole(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &why)) {
    if (error) *error = "art: " + why;
    return false;
  }
  return true;
}

}  // namespace gelmo
