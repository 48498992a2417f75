/*
 * Computes CRC-32 one byte at a time, low bit first, with a 256-entry table built at compile time.
 */
#include "platform/data/Checksum.h"

#include <array>

namespace grel {
namespace {
constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kTable = MakeTable();
}  // namespace

std::uint32_t Checksum::Crc32(std::string_view bytes, std::uint32_t crc) {
  // Inverting an earlier result restores the running state, so a chained call carries on; the
  // default 0 becomes all ones.
  crc = ~crc;
  for (char ch : bytes) crc = kTable[(crc ^ std::uint8_t(ch)) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

}  // namespace grel
