// The floor a big pack's start-up is measured against: reads one file whole into memory, as the
// game must before it parses it, and touches every page. Usage: read_file FILE
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return 1;
  in.seekg(0, std::ios::end);
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  unsigned sum = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 4096) sum += static_cast<unsigned char>(bytes[i]);
  std::printf("%zu bytes (%u)\n", bytes.size(), sum);
  return in ? 0 : 1;
}
