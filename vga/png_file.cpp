/*
 * Encodes a picture as PNG bytes in memory and can write them to a file. EncodePng turns the
 * pixels into scan lines, wraps those in a zlib stream and puts the result between the header and
 * end chunks. Each chunk carries a CRC-32 of its own, and the zlib stream ends with an Adler-32 of
 * the scan lines.
 */
#include "vga/png_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>

namespace quadrell {
namespace {

// A stored block gives its length in 16 bits, so longer data has to be split.
constexpr std::size_t kStoredBlockLimit = 65535;

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) {
      c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
    }
    table[n] = c;
  }
  return table;
}();

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (const char byte : bytes) {
    crc = kCrcTable[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFFU] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFU;
}

std::uint32_t Adler32(std::string_view bytes) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char byte : bytes) {
    // Without the cast, a signed char of 0x80 or more would add a negative number and spoil the
    // sum.
    a = (a + static_cast<std::uint8_t>(byte)) % 65521U;
    b = (b + a) % 65521U;
  }
  return (b << 16) | a;
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += static_cast<char>((value >> shift) & 0xFFU);
  }
}

void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
  AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so these two are joined first.
  std::string typed(type);
  typed += data;
  out += typed;
  AppendBigEndian(out, Crc32(typed));
}

// Each scan line with filter type 0 in front of its RGB bytes.
std::string ScanLines(const Picture& picture) {
  std::string raw;
  raw.reserve(static_cast<std::size_t>(picture.height) * (1 + 3 * picture.width));
  for (int y = 0; y < picture.height; ++y) {
    raw += '\0';
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t pixel = picture.At(x, y);
      raw += static_cast<char>((pixel >> 16) & 0xFFU);
      raw += static_cast<char>((pixel >> 8) & 0xFFU);
      raw += static_cast<char>(pixel & 0xFFU);
    }
  }
  return raw;
}

// A zlib stream of stored deflate blocks.
std::string StoredZlib(std::string_view raw) {
  std::string out = "\x78\x01";
  // The loop body runs at least once, so even empty data gets the final block a deflate stream
  // must have.
  std::size_t offset = 0;
  do {
    const std::size_t length = std::min(kStoredBlockLimit, raw.size() - offset);
    const bool last = offset + length == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    // Length and complement go low byte first. A 720x400 picture has 400 * 2161 = 864400 bytes, so
    // 14 blocks; the last holds 12445 (0x309D) and starts 01 9D 30 62 CF.
    out += static_cast<char>(length & 0xFFU);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFFU);
    out += static_cast<char>((~length >> 8) & 0xFFU);
    out += raw.substr(offset, length);
    offset += length;
  } while (offset < raw.size());
  AppendBigEndian(out, Adler32(raw));
  return out;
}

}  // namespace

std::string EncodePng(const Picture& picture) {
  std::string png = "\x89PNG\r\n\x1A\n";
  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(picture.width));
  AppendBigEndian(header, static_cast<std::uint32_t>(picture.height));
  // The explicit length keeps the zero bytes, at the first of which a plain literal would end.
  header += std::string_view("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", StoredZlib(ScanLines(picture)));
  AppendChunk(png, "IEND", "");
  return png;
}

bool WritePng(const std::string& path, const Picture& picture) {
  std::ofstream file(path, std::ios::binary);
  const std::string png = EncodePng(picture);
  file.write(png.data(), static_cast<std::streamsize>(png.size()));
  // Flushing before the test brings out errors still held back by buffering; a file that did not
  // open also gives false.
  return static_cast<bool>(file.flush());
}

}  // namespace quadrell
