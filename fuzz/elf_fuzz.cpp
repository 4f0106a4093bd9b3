// Arbitrary bytes as a library file for the host's ELF reader, seeded with the
// plug-ins the build makes: the reader must list what the file declares or
// throw one host::Error, and read nothing outside the bytes (they sit in a
// buffer of their exact size, which AddressSanitizer guards).
#include <cstdint>
#include <vector>

#include "host/elf_file.h"
#include "host/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    try {
        host::read_elf_dynamic("fuzz.so", std::vector<char>(data, data + size));
    } catch (const host::Error&) {
    }
    return 0;
}
