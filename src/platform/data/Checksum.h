#pragma once
// CRC-32 (the polynomial of zip and PNG): what our own files carry to tell a cut or an edit
// from what was written.
#include <cstdint>
#include <string_view>

namespace grel {

class Checksum {
 public:
  // The CRC-32 of the bytes; pass an earlier result as `crc` to continue over more bytes.
  static std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);
};

}  // namespace grel
