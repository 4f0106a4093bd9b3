// Prints the digest listing of the plug-ins named on the command line (see
// digest_listing.h), or writes it to FILE: one line per row, the hash of the
// row's pinned results. Plug-ins built by any compiler at any optimisation
// level, for any machine, must give the same lines.
//
// usage: shadeops_digest [-o FILE] PLUGIN.so...
#include <cstdio>
#include <string>

#include "digest_listing.h"
#include "host/error.h"
#include "host/plugin.h"

namespace {

// The listing goes to a temporary beside FILE and is renamed into place, so
// that a failed run leaves no partial listing.
void write_listing(const std::string& path, const std::string& listing) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    const bool written = file && std::fputs(listing.c_str(), file) >= 0;
    if ((file && std::fclose(file) != 0) || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw host::Error("cannot write the digest listing '" + path + "'");
    }
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    std::string output;
    if (argc > 2 && std::string(argv[1]) == "-o") {
        output = argv[2];
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [-o FILE] PLUGIN.so...\n", argv[0]);
        return 2;
    }
    try {
        std::string listing;
        for (int a = first; a < argc; ++a) {
            const host::Plugin plugin = host::Plugin::open(argv[a]);
            for (const host::Row& row : plugin.rows()) listing += digest::format(digest::line_of(plugin, row)) + "\n";
        }
        if (output.empty()) {
            std::fputs(listing.c_str(), stdout);
        } else {
            write_listing(output, listing);
        }
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
