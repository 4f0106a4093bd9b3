// Arbitrary in-memory tables for the host's table reader. The input lays out
// one buffer: a table of rows, then string bytes. Its header gives the number
// of rows, how much of the buffer is readable, and a cycle of 16-bit field
// codes that fill the rows' fields in order: 0 is a null pointer, any other
// code a signed byte offset from the start of the string bytes, which may land
// inside a row, before the buffer or past its end. So tables come without a
// terminator, with null fields, with strings cut off by the end of readable
// memory or longer than any bound, and with rows past what is readable.
//
// The reader must return rows or throw one host::Error, read nothing outside
// the readable part (AddressSanitizer guards the buffer), and honour its
// bounds; every prototype it returns then goes to the prototype parser.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/error.h"
#include "host/prototype.h"
#include "host/table.h"

namespace {

constexpr size_t kHeaderSize = 5;

// A cursor over the fuzz input that reads zero past its end.
class Input {
public:
    Input(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}

    unsigned byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    unsigned u16() { return byte() | byte() << 8; }
    const std::uint8_t* rest() const { return data_ + std::min(pos_, size_); }
    size_t rest_size() const { return size_ - std::min(pos_, size_); }

private:
    const std::uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < kHeaderSize) return -1;
    Input in(data, size);
    const size_t rows = in.u16() % (2 * host::kMaxRows + 1);
    const size_t readable = in.u16();
    std::vector<unsigned> codes(in.byte());
    for (unsigned& code : codes) code = in.u16();

    const size_t table_size = rows * sizeof(shadeop_entry);
    std::vector<std::uint8_t> buffer(table_size + in.rest_size());
    if (in.rest_size()) std::memcpy(buffer.data() + table_size, in.rest(), in.rest_size());
    const auto base = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t strings = base + table_size;
    for (size_t field = 0; field < 3 * rows && !codes.empty(); ++field) {
        const auto offset = static_cast<std::int16_t>(codes[field % codes.size()]);
        const std::uintptr_t pointer = offset ? strings + offset : 0;
        std::memcpy(buffer.data() + field * sizeof pointer, &pointer, sizeof pointer);
    }

    host::ReadableMemory memory;
    memory.add(base, base + std::min(readable, buffer.size()));
    std::vector<std::string> warnings;
    std::vector<host::TableRow> read;
    try {
        read = host::read_table(reinterpret_cast<const shadeop_entry*>(buffer.data()), memory, "fuzz_shadeops",
                                warnings);
    } catch (const host::Error&) {
        return 0;
    }
    if (read.size() >= host::kMaxRows) fail("more rows than the bound");
    for (const host::TableRow& row : read) {
        if (row.prototype.empty()) fail("an empty prototype did not end the table");
        for (const std::string* s : {&row.prototype, &row.init, &row.cleanup}) {
            if (s->size() > host::kMaxStringLength) fail("a string longer than the bound");
        }
        try {
            host::parse_prototype(row.prototype);
        } catch (const host::Error&) {
        }
    }
    return 0;
}
