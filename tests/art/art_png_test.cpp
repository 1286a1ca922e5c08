/*
 * Checks the PNG encoder from the inside out: the two checksums alone, then the chunk layout of
 * the encoded bytes, then the pixels recovered by a separate decoder, and last the refusals. One
 * deterministic picture maker feeds the layout and round-trip tests, so a failure repeats with
 * identical bytes. The round trip leaves the process: the picture is written to a temporary file,
 * a Python script turns it into raw RGBA, and that is compared with the source pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "art/art_png.hpp"

namespace gelmo::testing {
namespace {

// Reads most significant byte first, the order PNG uses for its numbers: 00 00 00 25 gives 37.
// Nothing is bounds checked, so the caller must know that at + 3 is inside the vector.
uint32_t Be32(const std::vector<uint8_t>& v, size_t at) {
  return uint32_t(v[at]) << 24 | uint32_t(v[at + 1]) << 16 | uint32_t(v[at + 2]) << 8 | v[at + 3];
}

// A picture with flat runs, gradients and noise, so both matches and literals are exercised.
Image TestImage(int w, int h) {
  Image im(w, h);
  uint32_t r = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Unsigned arithmetic wraps, so the noise is the same on every run. The top byte is taken
      // because the low bits of such a generator repeat quickly.
      r = r * 1103515245u + 12345u;
      uint8_t noise = uint8_t(r >> 24);
      // For a width of 61 the bands are columns 0-19, 20-39 and 40-60. The noise band has alpha 0
      // but keeps its colour, so an encoder that dropped the colour of invisible pixels would fail
      // the round trip.
      im.at(x, y) = x < w / 3 ? PackRGBA(10, 200, 30, 255)
                              : x < 2 * w / 3 ? PackRGBA(uint8_t(x * 3), uint8_t(y * 5), 90, uint8_t(x + y))
                                              : PackRGBA(noise, uint8_t(noise ^ 0x5a), 0, 0);
    }
  return im;
}

TEST(Png, ChecksumsMatchTheirReferenceValues) {
  const std::string s = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(s.data()), s.size()), 0xCBF43926u);
  const std::string w = "Wikipedia";
  EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(w.data()), w.size()), 0x11E60398u);
  // Long input crosses the point where Adler-32's sums must be reduced.
  std::vector<uint8_t> big(100000, 0xff);
  // This reference reduces after every byte and so can't overflow. Left unreduced, b would reach
  // about 1.3e12 here, far past 32 bits.
  uint32_t a = 1, b = 0;
  for (uint8_t v : big) a = (a + v) % 65521, b = (b + a) % 65521;
  EXPECT_EQ(Adler32(big.data(), big.size()), (b << 16) | a);
}

TEST(Png, FileHasSignatureHeaderAndValidChunkCrcs) {
  Image im = TestImage(37, 23);
  std::vector<uint8_t> png = EncodePng(im);
  // The signature, a 13-byte IHDR in its 12 bytes of framing, and two more framings are the least
  // a file can hold. It must be larger still, as IDAT carries data.
  ASSERT_GT(png.size(), 8u + 25 + 12 + 12);
  const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  ASSERT_TRUE(std::equal(sig, sig + 8, png.begin()));
  size_t at = 8;
  std::vector<std::string> types;
  // A chunk is length, type, data and CRC, so it takes 12 bytes more than its data: IHDR at 8 with
  // length 13 leads to 33. The length is checked against the file before it is used to read.
  while (at + 12 <= png.size()) {
    uint32_t len = Be32(png, at);
    ASSERT_LE(at + 12 + len, png.size());
    types.emplace_back(png.begin() + long(at) + 4, png.begin() + long(at) + 8);
    // The CRC covers the type and the data but not the length field, hence the start at + 4 and
    // the size len + 4.
    EXPECT_EQ(Crc32(png.data() + at + 4, len + 4), Be32(png, at + 8 + len)) << types.back();
    if (types.back() == "IHDR") {
      EXPECT_EQ(Be32(png, at + 8), 37u);
      EXPECT_EQ(Be32(png, at + 12), 23u);
      EXPECT_EQ(png[at + 16], 8);  // bit depth
      EXPECT_EQ(png[at + 17], 6);  // RGBA
    }
    at += 12 + len;
  }
  // A tail shorter than 12 bytes ends the loop quietly; this line catches it.
  EXPECT_EQ(at, png.size());
  ASSERT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

TEST(Png, IdatInflatesBackToThePixels) {
  if (std::system("python3 -c 'import zlib' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 with zlib not found";
  Image im = TestImage(61, 40);
  std::string dir = ::testing::TempDir();
  std::string png = dir + "/art_png_roundtrip.png", raw = dir + "/art_png_roundtrip.rgba";
  std::string error;
  ASSERT_TRUE(WritePng(im, png, &error)) << error;
  // An independent decoder: zlib inflate plus the PNG row filters.
  std::string script =
      "import sys,zlib,struct\n"
      "d=open(sys.argv[1],'rb').read();i=8;z=b''\n"
      "while i<len(d):\n"
      " n=struct.unpack('>I',d[i:i+4])[0];t=d[i+4:i+8]\n"
      " if t==b'IHDR': w,h=struct.unpack('>II',d[i+8:i+16])\n"
      " if t==b'IDAT': z+=d[i+8:i+8+n]\n"
      " i+=12+n\n"
      "r=zlib.decompress(z);s=w*4;out=bytearray();prev=bytearray(s)\n"
      "for y in range(h):\n"
      " f=r[y*(s+1)];row=bytearray(r[y*(s+1)+1:(y+1)*(s+1)])\n"
      " for x in range(s):\n"
      "  a=row[x-4] if x>=4 else 0;b=prev[x];c=prev[x-4] if x>=4 else 0\n"
      "  if f==1: row[x]=(row[x]+a)&255\n"
      "  elif f==2: row[x]=(row[x]+b)&255\n"
      "  elif f==3: row[x]=(row[x]+(a+b)//2)&255\n"
      "  elif f==4:\n"
      "   p=a+b-c;pa=abs(p-a);pb=abs(p-b);pc=abs(p-c)\n"
      "   row[x]=(row[x]+(a if pa<=pb and pa<=pc else b if pb<=pc else c))&255\n"
      " out+=row;prev=row\n"
      "open(sys.argv[2],'wb').write(bytes(out))\n";
  std::string py = dir + "/art_png_decode.py";
  std::ofstream(py) << script;
  ASSERT_EQ(std::system(("python3 " + py + " " + png + " " + raw).c_str()), 0);
  std::ifstream in(raw, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), im.pixels.size() * 4);
  for (size_t i = 0; i < im.pixels.size(); ++i) {
    uint32_t p = uint32_t(bytes[i * 4]) | uint32_t(bytes[i * 4 + 1]) << 8 | uint32_t(bytes[i * 4 + 2]) << 16 |
                 uint32_t(bytes[i * 4 + 3]) << 24;
    ASSERT_EQ(p, im.pixels[i]) << "pixel " << i;
  }
  std::remove(png.c_str());
  std::remove(raw.c_str());
  std::remove(py.c_str());
}

TEST(Png, RefusesBadInputAndUnwritablePathsWithAMessage) {
  std::string error;
  EXPECT_FALSE(WritePng(Image(), ::testing::TempDir() + "/art_empty.png", &error));
  EXPECT_NE(error.find("empty"), std::string::npos);
  Image broken(4, 4);
  // Three pixels where 4 x 4 needs sixteen: the encoder reports the mismatch by returning no
  // bytes.
  broken.pixels.resize(3);
  EXPECT_TRUE(EncodePng(broken).empty());
  error.clear();
  EXPECT_FALSE(WritePng(TestImage(4, 4), "/nonexistent-dir/x/y.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x/y.png"), std::string::npos);
  EXPECT_FALSE(WritePng(TestImage(4, 4), "/nonexistent-dir/x/y.png", nullptr));  // no message asked for
}

}  // namespace
}  // namespace gelmo::testing
