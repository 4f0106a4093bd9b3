// swatch gallery: every row of every plug-in as an image with the defaults of
// its family, a fractal sum of each kind, and index.html, a contact sheet of
// them all.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "binding.h"
#include "commands.h"
#include "contact_sheet.h"
#include "fractal.h"
#include "host/error.h"
#include "image_file.h"
#include "plugin_files.h"
#include "render.h"
#include "shown_view.h"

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

// The scale is units per pixel: 8 / 256 = 0.03125 at the default width and 0.0625 at 128, so the
// image spans the same eight units at any width. Outputs are chosen first because the look and the
// range depend on them, and front() needs at least one.
RenderSettings gallery_settings(const Binding& binding, Size size, int threads) {
    RenderSettings s;
    s.size = size;
    s.scale = kUnitsAcross / size.width;
    s.threads = threads;
    s.outputs = shown_outputs(binding);
    s.look = shown_look(binding, s.outputs);
    s.range = default_range(binding, s.outputs.front());
    return s;
}

// One fractal sum of each kind, each over a family it suits, filtered by the
// pixel step so that its finest octaves do not alias.
struct FractalRow {
    std::string_view family;
    std::string_view call;
    FractalKind kind;
    std::string_view name;
};

// Each call must be one that Fractal accepts for its kind, or its constructor throws and the
// gallery stops. The name is pasted into the command shown under the image, so it must be a word
// that --fractal reads.
constexpr FractalRow kFractalRows[] = {
    {"improvednoise", "float improvednoise(point)", FractalKind::Fbm, "fbm"},
    {"srdnoise", "float srdnoise(point, float)", FractalKind::Turbulence, "turbulence"},
    {"simplexnoise", "float simplexnoise(point)", FractalKind::Ridged, "ridged"},
    {"improvednoise", "float improvednoise(point)", FractalKind::Warp, "warp"},
    {"cellularnoise", "void cellularnoise(point, float, float)", FractalKind::Edges, "edges"},
};

constexpr float kFractalOctaves = 6;

// The width is only requested as the pixel step here, while Fractal needs it resolved, so these
// settings must pass through resolve before they are used. The range is cleared explicitly,
// whatever RenderSettings starts with.
RenderSettings fractal_settings(FractalKind kind, Size size, int threads) {
    RenderSettings s;
    s.size = size;
    s.scale = kUnitsAcross / size.width;
    s.threads = threads;
    s.fractal.kind = kind;
    s.fractal.octaves = kFractalOctaves;
    s.fractal.pixel_width = true;
    s.range.reset();
    return s;
}

// The callable row of the plug-in that the call binds to, or null.
const host::Row* find_row(const host::Plugin& plugin, std::string_view call) {
    const host::Prototype wanted = host::parse_prototype(call);
    for (const host::Row& row : plugin.rows()) {
        if (row.prototype && row.entry && row.prototype->result == wanted.result &&
            row.prototype->arguments == wanted.arguments) {
            return &row;
        }
    }
    return nullptr;
}

// Renders the row into the gallery folder as the entry's image and notes
// what it shows.
void render_entry(const Binding& binding, RenderSettings& settings, const std::string& folder,
                  const std::string& label, SheetEntry& entry) {
    // resolve may change the settings, which is why they are taken by reference, and both render
    // and describe must see the resolved ones. The note is written last because it also draws on
    // the finished image.
    resolve(binding, settings);
    ImageFile file((fs::path(folder) / entry.image).string());
    const Image image = render(binding, settings, label);
    file.write(image, 8);
    entry.note = describe(binding, settings, image);
}

std::string image_name(const Binding& binding) {
    char index[16];
    // The row number keeps names apart when several rows share one entry point and result type.
    // Two digits make the files sort in table order up to row 99, as in
    // improvednoise-03-float-f_inoiseP.png.
    std::snprintf(index, sizeof index, "%02d", binding.row().index);
    return binding.plugin().family() + "-" + index + "-" + std::string(host::type_name(binding.prototype().result)) +
           "-" + binding.prototype().name + ".png";
}

void write_text(const std::string& path, const std::string& text) {
    AtomicFile file(path);
    if (std::fputs(text.c_str(), file.stream()) < 0) file.fail("write failed");
    // The commit comes last, after the whole text has been handed to the stream.
    file.commit();
}

}  // namespace

int gallery_command(Arguments& args) {
    std::string folder = "gallery";
    Size size{256, 256};
    // Zero means that no count was given; the option itself accepts 1 to 1024, so a user cannot
    // ask for it.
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
            // Any other word with a leading dash is refused here, so that a mistyped option is not
            // opened as a plug-in.
            throw host::Error("unknown gallery option '" + word + "'; try swatch gallery --help");
        } else {
            paths.push_back(word);
        }
    }
    if (paths.empty()) paths = plugins_beside_tool();
    std::vector<host::Plugin> plugins;
    // Every plug-in is opened before the folder is made, so a bad path fails before anything is
    // written. The vector is also complete before any Binding refers to its elements; growing it
    // later could move them and leave those references dangling.
    for (const std::string& path : paths) plugins.push_back(open_plugin(path));

    std::error_code error;
    fs::create_directories(folder, error);
    // The error code covers a failed creation. The second test catches a path that exists as
    // something other than a folder, for which there may be no system message.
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
            // The call starts as the row's raw text, which is all that can be shown for a row that
            // cannot be called; a callable row replaces it with its call.
            SheetEntry entry{plugin_name, plugin.family(), row.text, "", "", "", {}};
            // An uncallable row does not stop the gallery. It gets a warning and an entry without
            // an image, and the command still returns 0.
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
            // The file name is used, not the path, so the explorer's command does not depend on
            // where the plug-in lay during this run.
            entry.view = {plugin_name, entry.call};
            RenderSettings settings = gallery_settings(binding, size, threads);
            entry.image = image_name(binding);
            const std::string label = "gallery " + std::to_string(rendered + 1) + "/" + std::to_string(total) + " " + entry.image;
            render_entry(binding, settings, folder, label, entry);
            sheet.push_back(entry);
            ++rendered;
        }
        for (const FractalRow& fractal : kFractalRows) {
            // Most plug-ins match only some of these rows or none. A different family or an absent
            // row is passed over without a warning, since the sums are extras.
            const host::Row* row = fractal.family == plugin.family() ? find_row(plugin, fractal.call) : nullptr;
            if (!row) continue;
            const Binding binding(plugin, *row);
            RenderSettings settings = fractal_settings(fractal.kind, size, threads);
            char octaves[16];
            // %g drops the trailing zeros, so the count appears as 6 both in the call and in the
            // explorer's words.
            std::snprintf(octaves, sizeof octaves, "%g", double(kFractalOctaves));
            // The options appear twice: joined into one string for the reader, and as separate
            // words for the link, where explorer_link quotes each one by itself.
            SheetEntry entry{plugin_name,
                             plugin.family(),
                             std::string(fractal.call) + " --fractal " + std::string(fractal.name) + " --octaves " +
                                 octaves + " --width pixel",
                             row->prototype->name,
                             plugin.family() + "-fractal-" + std::string(fractal.name) + ".png",
                             "",
                             {plugin_name, std::string(fractal.call), "--fractal", std::string(fractal.name), "--octaves",
                              octaves, "--width", "pixel"}};
            render_entry(binding, settings, folder, "gallery " + entry.image, entry);
            sheet.push_back(entry);
            ++rendered;
        }
    }
    const std::string index = (fs::path(folder) / "index.html").string();
    // The explorer page, by its path from the gallery's folder.
    const std::string explorer = explorer_page();
    // A relative link keeps working when the gallery and the explorer are moved together.
    // proximate returns the path itself where no relative one exists, and generic_string gives the
    // forward slashes that a link needs. An empty result makes contact_sheet leave out the links.
    const std::string explorer_href =
        explorer.empty() ? "" : fs::proximate(explorer, fs::absolute(folder)).generic_string();
    // The index is written after all the images, so an exception during rendering ends the command
    // before the contact sheet is touched.
    write_text(index, contact_sheet(sheet, explorer_href));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("gallery: %d images and %s in %.2f s\n", rendered, index.c_str(), seconds);
    return 0;
}

}  // namespace swatch
