#pragma once
// Reads a resource file whole into memory with one sized read. Fonts of several megabytes are
// read at start-up, where a byte-by-byte stream read costs tens of milliseconds.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Velorin {

class ResourceFile {
 public:
  // The file's bytes, or nothing when it cannot be opened or read (no log: the caller says what
  // the failure means). A file that changes size while it is read yields what could be read.
  // A text is read into a string with kTextSpare bytes of room after it, so the JSON reader can
  // parse a large one in place (it reads up to 64 bytes past the end and wants them allocated).
  static constexpr std::size_t kTextSpare = 64;
  static std::optional<std::string> ReadText(const std::filesystem::path& file);
  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& file);
};

}  // namespace Velorin
