#include "platform/resources/resource_file.h"

#include <fstream>
#include <iterator>

#include "platform/resources/resource_fetch.h"

namespace Velorin {
namespace {

// Asks the open stream for its size, reads that much at once, then reads on to the end in case
// the file grew meanwhile. A stream that cannot tell its size (a pipe, say) is read to its end.
template <class Bytes>
std::optional<Bytes> ReadWhole(const std::filesystem::path& file, std::size_t spare = 0) {
  if (!ResourceFetch::Ensure(file)) return std::nullopt;
  // Opened at its start: files that cannot seek to their end (under /proc, say) open all the same.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::streamoff size = -1;
  if (in.seekg(0, std::ios::end)) size = in.tellg();
  in.clear();
  if (!in.seekg(0, std::ios::beg)) return std::nullopt;
  Bytes bytes;
  if (size > 0) {
    bytes.reserve(static_cast<std::size_t>(size) + spare);
    bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    if (in.eof()) return bytes;
  }
  using Char = typename Bytes::value_type;
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) bytes.push_back(static_cast<Char>(*it));
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> ResourceFile::ReadText(const std::filesystem::path& file) {
  return ReadWhole<std::string>(file, kTextSpare);
}

std::optional<std::vector<std::uint8_t>> ResourceFile::ReadBytes(const std::filesystem::path& file) {
  return ReadWhole<std::vector<std::uint8_t>>(file);
}

}  // namespace Velorin
