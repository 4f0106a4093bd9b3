// Reads what a plug-in file declares to the dynamic loader, without loading
// it: the libraries it needs, the symbols it exports and those it imports.
// Every offset is checked against the file, so a truncated or corrupt file is
// an error, never a crash.
#pragma once

#include <string>
#include <vector>

namespace host {

struct ElfDynamic {
    std::vector<std::string> needed;   // DT_NEEDED entries
    std::vector<std::string> exports;  // defined, global or weak, default visibility
    std::vector<std::string> imports;  // undefined symbols
};

// Throws host::Error naming the path and what is wrong with it.
ElfDynamic read_elf_dynamic(const std::string& path);
// The same for the bytes of a file, named in messages by path.
ElfDynamic read_elf_dynamic(const std::string& path, std::vector<char> bytes);

}  // namespace host
