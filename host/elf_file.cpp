/*
 * Turns the bytes of a 64-bit little-endian shared library into lists of needed libraries, imports
 * and exports. The overload taking only a path loads the file and hands its bytes to the other,
 * which moves them into an Image and reads structures and names through its bounds-checked
 * helpers. Header checks come first, since the later loops step by the entry sizes they confirm.
 * Segments are checked next, then one pass over the section headers fills the lists. A failed
 * check throws, so no partial result is returned.
 */
#include "host/elf_file.h"

#include <elf.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/error.h"

// The ELF header of the program the host runs in, which the linker places:
// it names the one machine whose libraries the host can load.
extern "C" const Elf64_Ehdr __ehdr_start __attribute__((visibility("hidden")));

namespace host {
namespace {

// Caps what read_file allocates at 1 GiB; bytes passed in directly are not measured against it.
constexpr size_t kMaxFileSize = size_t{1} << 30;

class Image {
public:
    Image(std::string path, std::vector<char> bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw Error("plug-in '" + path_ + "': " + what);
    }

    // A copy of the object of type T at offset, which must lie in the file.
    template <class T>
    T at(uint64_t offset, const char* what) const {
        // Testing offset first keeps the subtraction from wrapping. In a 100-byte file, a 64-byte
        // header at offset 60 fails because only 40 bytes remain.
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) fail(std::string("truncated ") + what);
        T value;
        // Copying avoids a misaligned access, as a file may place a structure at any offset.
        std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return value;
    }

    // The NUL-terminated string at offset within [table, table + size).
    std::string string(const Elf64_Shdr& table, uint64_t offset) const {
        // The table must lie in the file before a pointer into it is formed. An empty table fails
        // for every offset, 0 included.
        if (!within(table.sh_offset, table.sh_size) || offset >= table.sh_size) fail("string outside its table");
        const char* begin = bytes_.data() + table.sh_offset + offset;
        // The search stops at the table's end, so a name cannot run on into the bytes after it.
        const void* nul = std::memchr(begin, '\0', table.sh_size - offset);
        if (!nul) fail("unterminated string");
        return std::string(begin, static_cast<const char*>(nul));
    }

    // Compares without adding offset and size, whose sum could wrap. An empty range exactly at the
    // end of the file passes.
    bool within(uint64_t offset, uint64_t size) const {
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }

private:
    std::string path_;
    std::vector<char> bytes_;
};

std::vector<char> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("plug-in '" + path + "': cannot open: " + std::strerror(errno));
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the cast to unsigned.
    if (size < 0 || static_cast<uint64_t>(size) > kMaxFileSize) throw Error("plug-in '" + path + "': unreadable or too large");
    in.seekg(0);
    std::vector<char> bytes(static_cast<size_t>(size));
    if (!in.read(bytes.data(), size)) throw Error("plug-in '" + path + "': cannot read");
    return bytes;
}

}  // namespace

ElfDynamic read_elf_dynamic(const std::string& path) { return read_elf_dynamic(path, read_file(path)); }

ElfDynamic read_elf_dynamic(const std::string& path, std::vector<char> bytes) {
    // The length test guards memcmp against input shorter than the magic number, such as an empty
    // file.
    if (bytes.size() < SELFMAG || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) {
        throw Error("plug-in '" + path + "': not an ELF file");
    }
    const Image image(path, std::move(bytes));
    const auto header = image.at<Elf64_Ehdr>(0, "ELF header");
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        image.fail("not a 64-bit little-endian ELF file");
    }
    if (header.e_machine != __ehdr_start.e_machine) {
        image.fail("built for another machine (ELF machine " + std::to_string(header.e_machine) + ")");
    }
    if (header.e_type != ET_DYN) image.fail("not a shared library");
    // The loops below step by these struct sizes, so a file declaring other entry sizes would be
    // misread.
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_shentsize != sizeof(Elf64_Shdr)) {
        image.fail("unexpected ELF header sizes");
    }

    // The loader maps the segments: each must lie in the file.
    for (uint64_t i = 0; i < header.e_phnum; ++i) {
        const auto segment = image.at<Elf64_Phdr>(header.e_phoff + i * sizeof(Elf64_Phdr), "program header");
        // Uses p_filesz, not p_memsz: the zero-filled tail of a segment takes no bytes in the
        // file.
        if (segment.p_type == PT_LOAD && !image.within(segment.p_offset, segment.p_filesz)) {
            image.fail("truncated segment");
        }
    }

    // The range check matters most for sh_link, an index taken from the file itself.
    auto section = [&](uint64_t index) {
        if (index >= header.e_shnum) image.fail("section index out of range");
        return image.at<Elf64_Shdr>(header.e_shoff + index * sizeof(Elf64_Shdr), "section header");
    };

    ElfDynamic result;
    bool has_dynsym = false;
    for (uint64_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr s = section(i);
        if (s.sh_type == SHT_DYNAMIC) {
            const Elf64_Shdr strings = section(s.sh_link);
            // A partial last entry is ignored: with 16-byte entries and sh_size 40, only offsets 0
            // and 16 are read.
            for (uint64_t off = 0; off + sizeof(Elf64_Dyn) <= s.sh_size; off += sizeof(Elf64_Dyn)) {
                const auto entry = image.at<Elf64_Dyn>(s.sh_offset + off, "dynamic section");
                if (entry.d_tag == DT_NULL) break;
                if (entry.d_tag == DT_NEEDED) result.needed.push_back(image.string(strings, entry.d_un.d_val));
            }
        } else if (s.sh_type == SHT_DYNSYM) {
            has_dynsym = true;
            const Elf64_Shdr strings = section(s.sh_link);
            // Starts at the second entry because ELF reserves symbol 0 as a null entry.
            for (uint64_t off = sizeof(Elf64_Sym); off + sizeof(Elf64_Sym) <= s.sh_size; off += sizeof(Elf64_Sym)) {
                const auto sym = image.at<Elf64_Sym>(s.sh_offset + off, "symbol table");
                // Read before the filter below, so a bad name offset rejects the file even for a
                // symbol that would be skipped.
                const std::string name = image.string(strings, sym.st_name);
                const int type = ELF64_ST_TYPE(sym.st_info);
                if (name.empty() || type == STT_SECTION || type == STT_FILE) continue;
                // Binding is not examined here, so weak undefined symbols count as imports too.
                if (sym.st_shndx == SHN_UNDEF) {
                    result.imports.push_back(name);
                    continue;
                }
                const int binding = ELF64_ST_BIND(sym.st_info);
                const bool global = binding == STB_GLOBAL || binding == STB_WEAK || binding == STB_GNU_UNIQUE;
                // Local, hidden and protected definitions are left out of both lists.
                if (global && ELF64_ST_VISIBILITY(sym.st_other) == STV_DEFAULT) result.exports.push_back(name);
            }
        }
    }
    if (!has_dynsym) image.fail("no dynamic symbol table");
    return result;
}

}  // namespace host
