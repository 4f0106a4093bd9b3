// Prints one 64-bit digest per row of every plug-in named on the command
// line: the hash of the row's pinned results (tools/results/pinned_results.h),
// the bits of every slot after each call over a fixed set of inputs of every
// kind. Plug-ins built by any compiler at any optimisation level must print
// the same lines.
//
// usage: shadeops_digest PLUGIN.so...
#include <cstdio>
#include <string>

#include "host/error.h"
#include "host/plugin.h"
#include "pinned_results.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PLUGIN.so...\n", argv[0]);
        return 2;
    }
    try {
        for (int a = 1; a < argc; ++a) {
            const host::Plugin plugin = host::Plugin::open(argv[a]);
            const std::string file = plugin.path().substr(plugin.path().find_last_of('/') + 1);
            for (const host::Row& row : plugin.rows()) {
                const std::uint64_t hash = results::pin(results::row_subject(plugin, row), 0).hash;
                std::printf("%s %2d %016llx %s\n", file.c_str(), row.index, static_cast<unsigned long long>(hash),
                            row.text.c_str());
            }
        }
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
