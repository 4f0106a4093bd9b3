// The pinned results of every plug-in row and of the periodic noises,
// computed by the WebAssembly build of libshadeops under Node.js: the rows
// through the library's forms of them (tools/results/row_forms.h), the
// periodic noises through shadeops_pnoise*. WebAssembly cannot load the
// plug-in files; the same bits as the x86-64 build are the promise.
//
// usage: node shadeops_wasm_results.js digest
//        node shadeops_wasm_results.js check GOLDEN_FILE
// digest prints the digest listing of the rows (as shadeops_digest prints
// it for plug-in files); check compares every subject with the golden file
// and names each that differs.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "digest_listing.h"
#include "golden_file.h"
#include "host/error.h"
#include "host/frame.h"
#include "host/linked.h"
#include "host/plugin.h"
#include "pinned_results.h"
#include "row_forms.h"
#include "shadeops/shadeops.h"

namespace {

// The row's subject, its name, inputs and slots as the plug-in's, its
// written slots computed by the library's form of the row.
results::Subject library_subject(const host::Plugin& plugin, const host::Row& row) {
    results::Subject subject = results::row_subject(plugin, row);
    host::Prototype call = *row.prototype;
    call.name = plugin.family();
    const results::RowForm& form = results::row_form(host::format_call(call));
    const auto frame = std::make_shared<host::Frame>(*row.prototype);
    subject.call = [&form, frame](const std::vector<float>& arguments, std::vector<float>& slots) {
        size_t next = 0;
        for (int s = 1; s < frame->slot_count(); ++s) {
            for (int k = 0; k < frame->width(s); ++k) frame->slot(s)[k] = arguments[next++];
        }
        for (int k = 0; k < frame->width(0); ++k) frame->slot(0)[k] = __builtin_bit_cast(float, host::Frame::kGuard);
        std::vector<const float*> in;
        for (int a = 0; a < form.inputs; ++a) in.push_back(&arguments[a]);
        std::vector<float> out(form.outputs.size());
        if (form.library(in.data(), out.data(), 1) != SHADEOPS_OK) throw host::Error(form.call + ": the library refused");
        for (size_t o = 0; o < out.size(); ++o) frame->slot(form.outputs[o].first)[form.outputs[o].second] = out[o];
        slots.clear();
        for (int s = 0; s < frame->slot_count(); ++s) {
            slots.insert(slots.end(), frame->slot(s), frame->slot(s) + frame->width(s));
        }
    };
    return subject;
}

// Calls the library refused: periods below 1, which the lattice core wraps.
int refused = 0;

float library_periodic(const std::vector<float>& c, const int (&p)[4]) {
    float out = 0;
    int status = 0;
    switch (c.size()) {
    case 1: status = shadeops_pnoise1(&c[0], p[0], &out, 1); break;
    case 2: status = shadeops_pnoise2(&c[0], &c[1], p[0], p[1], &out, 1); break;
    case 3: status = shadeops_pnoise3(&c[0], &c[1], &c[2], p[0], p[1], p[2], &out, 1); break;
    default: status = shadeops_pnoise4(&c[0], &c[1], &c[2], &c[3], p[0], p[1], p[2], p[3], &out, 1); break;
    }
    if (status != SHADEOPS_OK) ++refused;
    return out;
}

// The subjects of every row the library computes; each row it cannot
// compute is named on stderr and makes failed true.
struct Rows {
    std::vector<host::Plugin> plugins;
    std::vector<std::pair<const host::Row*, results::Subject>> subjects;
    bool failed = false;
};

Rows row_subjects() {
    Rows rows;
    for (const host::LinkedPlugin* p = host::kLinkedPlugins; p->file; ++p) rows.plugins.push_back(host::Plugin::open(p->file));
    for (const host::Plugin& plugin : rows.plugins) {
        for (const host::Row& row : plugin.rows()) {
            try {
                rows.subjects.emplace_back(&row, library_subject(plugin, row));
            } catch (const host::Error& e) {
                std::fprintf(stderr, "wasm: %s row %d: %s\n", plugin.path().c_str(), row.index, e.what());
                rows.failed = true;
            }
        }
    }
    return rows;
}

int print_digest() {
    const Rows rows = row_subjects();
    for (const auto& [row, subject] : rows.subjects) {
        const std::string plugin = subject.name.substr(0, subject.name.find(' '));
        std::printf("%s\n", digest::format({plugin, row->index, results::pin(subject, 0).hash, row->text}).c_str());
    }
    return rows.failed ? 1 : 0;
}

int check(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw host::Error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<results::Pinned> golden = results::parse_golden(text.str());
    const Rows rows = row_subjects();
    std::vector<results::Pinned> got;
    for (const auto& row : rows.subjects) got.push_back(results::pin(row.second, 8));
    // A subject with a period the library refuses is the lattice core's.
    const std::vector<results::Subject> library = results::periodic_noise_subjects(library_periodic);
    const std::vector<results::Subject> core = results::periodic_noise_subjects();
    int by_core = 0;
    for (size_t s = 0; s < library.size(); ++s) {
        refused = 0;
        got.push_back(results::pin(library[s], 8));
        if (refused) {
            got.back() = results::pin(core[s], 8);
            ++by_core;
        }
    }
    const std::vector<std::string> changed = results::differences(golden, got);
    const std::vector<std::string> lacking = results::missing(golden, got);
    for (const std::string& line : changed) std::fprintf(stderr, "wasm: %s\n", line.c_str());
    for (const std::string& name : lacking) std::fprintf(stderr, "wasm: %s: pinned but not computed\n", name.c_str());
    if (!changed.empty() || !lacking.empty() || rows.failed) {
        std::fprintf(stderr, "wasm: the results differ from %s\n", path.c_str());
        return 1;
    }
    std::printf("wasm: the %zu subjects of %s give their pinned results (%d periodic ones, with a period below 1, "
                "by the lattice core, since the library refuses such periods)\n",
                got.size(), path.c_str(), by_core);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "digest" && argc == 2) return print_digest();
        if (command == "check" && argc == 3) return check(argv[2]);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "wasm: %s\n", e.what());
        return 2;
    }
    std::fprintf(stderr, "usage: node %s digest | check GOLDEN_FILE\n", argv[0]);
    return 2;
}
