// check_reserved_names FILE...: fails, naming each place, when a shading-
// language file gives a name to anything with a reserved word of the
// language. Exit status 0 when none does, 1 when one does, 2 when a file
// cannot be read or none is given.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "reserved_names/reserved_names.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: check_reserved_names FILE...\n", stderr);
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "check_reserved_names: cannot read '%s'\n", argv[i]);
            return 2;
        }
        std::stringstream source;
        source << in.rdbuf();
        for (const reserved_names::Finding& f : reserved_names::find(source.str())) {
            std::fprintf(stderr, "%s:%d: '%s' is a reserved word of the shading language and cannot be a name\n",
                         argv[i], f.line, f.word.c_str());
            status = 1;
        }
    }
    return status;
}
