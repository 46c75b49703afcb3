// The libFuzzer program of one target; CMake builds this file once per entry of fuzz_entries.h,
// naming the entry in VELORIN_FUZZ_ENTRY.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_entries.h"

#ifndef VELORIN_FUZZ_ENTRY
#error "VELORIN_FUZZ_ENTRY must name one entry of fuzz_entries.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Velorin::Fuzz::VELORIN_FUZZ_ENTRY(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
