// A small self-contained PNG encoder (8-bit RGBA, no interlace) so pictures can be written
// without SDL: rows are filtered with the "up" filter and compressed with a fixed-Huffman
// deflate using a short hash-chain match finder. CRC-32 and Adler-32 are computed here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sprite.hpp"

namespace gelmo {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

// The complete PNG file for `image`; empty when the image has no pixels or is inconsistent.
std::vector<uint8_t> EncodePng(const Image& image);

// Writes `image` as a PNG file. On failure returns false and, when `error` is given, says why.
bool WritePng(const Image& image, const std::string& path, std::string* error);

}  // namespace gelmo
