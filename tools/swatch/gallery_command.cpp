// swatch gallery: every row of every plug-in as an image with the defaults of
// its family, and index.html, a contact sheet of them all.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "binding.h"
#include "commands.h"
#include "contact_sheet.h"
#include "host/error.h"
#include "image_file.h"
#include "plugin_files.h"
#include "render.h"

namespace swatch {

const char kGalleryHelp[] =
    "usage: swatch gallery [-o DIR] [--size WxH] [--threads N] [PLUGIN...]\n"
    "\n"
    "Renders every row of the plug-ins named, or of every plug-in beside the\n"
    "tool, with its family's usual look, one PNG per row, and DIR/index.html, a\n"
    "contact sheet that shows each image under its call.\n"
    "\n"
    "  -o DIR        the folder, made when missing (./gallery)\n"
    "  --size WxH    pixels per image (256x256)\n"
    "  --threads N   threads that render rows (every core)\n"
    "\n"
    "example:\n"
    "  swatch gallery -o /tmp/noise --size 128x128 latticeops swirlops\n";

namespace {

namespace fs = std::filesystem;

// Eight units across: several cells of every noise, each many pixels wide.
constexpr float kUnitsAcross = 8;

// What a row shows: the derivatives it writes as a normal map, else the last
// result it writes through an argument (an identifier in false colour), else
// its result, drawn as a graph when the row takes one coordinate.
RenderSettings gallery_settings(const Binding& binding, Size size, int threads) {
    RenderSettings s;
    s.size = size;
    s.scale = kUnitsAcross / size.width;
    s.threads = threads;
    std::vector<int> arguments;
    for (const int slot : binding.outputs()) {
        if (slot != 0) arguments.push_back(slot);
    }
    if (arguments.empty()) {
        s.outputs = {0};
        s.look = binding.input("x") && !binding.input("y") ? Look::Graph : Look::Value;
    } else if (binding.profile().written == Written::Derivatives) {
        s.outputs = arguments;
        s.look = Look::Normals;
    } else {
        s.outputs = {arguments.back()};
        s.look = binding.output_name(arguments.back()) == binding.profile().identifier ? Look::Ids : Look::Value;
    }
    s.range = default_range(binding, s.outputs.front());
    return s;
}

std::string image_name(const Binding& binding) {
    char index[16];
    std::snprintf(index, sizeof index, "%02d", binding.row().index);
    return binding.plugin().family() + "-" + index + "-" + std::string(host::type_name(binding.prototype().result)) +
           "-" + binding.prototype().name + ".png";
}

void write_text(const std::string& path, const std::string& text) {
    AtomicFile file(path);
    if (std::fputs(text.c_str(), file.stream()) < 0) file.fail("write failed");
    file.commit();
}

}  // namespace

int gallery_command(Arguments& args) {
    std::string folder = "gallery";
    Size size{256, 256};
    int threads = 0;
    std::vector<std::string> paths;
    while (!args.done()) {
        const std::string word = args.take();
        if (word == "-o") {
            folder = args.value_of(word);
        } else if (word == "--size") {
            size = parse_size(args.value_of(word));
        } else if (word == "--threads") {
            threads = parse_int(args.value_of(word), "thread count", 1, 1024);
        } else if (!word.empty() && word[0] == '-') {
            throw host::Error("unknown gallery option '" + word + "'; try swatch gallery --help");
        } else {
            paths.push_back(word);
        }
    }
    if (paths.empty()) paths = plugins_beside_tool();
    std::vector<host::Plugin> plugins;
    for (const std::string& path : paths) plugins.push_back(open_plugin(path));

    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        throw host::Error("cannot create the gallery folder '" + folder + "': " +
                          (error ? error.message() : "not a folder"));
    }

    int total = 0;
    for (const host::Plugin& plugin : plugins) total += static_cast<int>(plugin.rows().size());
    const auto start = std::chrono::steady_clock::now();
    std::vector<SheetEntry> sheet;
    int rendered = 0;
    for (const host::Plugin& plugin : plugins) {
        const std::string plugin_name = fs::path(plugin.path()).filename().string();
        for (const host::Row& row : plugin.rows()) {
            SheetEntry entry{plugin_name, plugin.family(), row.text, "", "", ""};
            if (!row.prototype || !row.entry) {
                entry.note = "not rendered: the row cannot be called";
                std::fprintf(stderr, "swatch: warning: %s row %d \"%s\" cannot be called\n", plugin.path().c_str(),
                             row.index, row.text.c_str());
                sheet.push_back(entry);
                continue;
            }
            const Binding binding(plugin, row);
            entry.call = binding.call_text();
            entry.entry = row.prototype->name;
            RenderSettings settings = gallery_settings(binding, size, threads);
            resolve(binding, settings);
            entry.image = image_name(binding);
            ImageFile file((fs::path(folder) / entry.image).string());
            const std::string label = "gallery " + std::to_string(rendered + 1) + "/" + std::to_string(total) + " " + entry.image;
            const Image image = render(binding, settings, label);
            file.write(image, 8);
            entry.note = describe(binding, settings, image);
            sheet.push_back(entry);
            ++rendered;
        }
    }
    const std::string index = (fs::path(folder) / "index.html").string();
    write_text(index, contact_sheet(sheet));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("gallery: %d images and %s in %.2f s\n", rendered, index.c_str(), seconds);
    return 0;
}

}  // namespace swatch
