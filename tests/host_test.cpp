/*
 * Checks the host side of the plug-in system, from prototype text to a finished call: parsing and
 * formatting prototypes, opening shared libraries, matching a call to a table row, and running the
 * row's entry point in a guarded frame. The usual path is Plugin::open on a fixture, match with a
 * parsed prototype, then a call whose result is compared with a worked value. Failure tests go
 * through error_of and look for a fragment of the message, so rewording an error in the host
 * breaks them. Damaged libraries are made at run time in the temporary directory.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "host/error.h"
#include "host/frame.h"
#include "host/plugin.h"
#include "host/prototype.h"
#include "support/plugins.h"

namespace {

using host::Type;

std::string fixture(const std::string& name) { return SHADEOPS_FIXTURE_DIR "/" + name + ".so"; }

// The message of the host::Error that f throws, or "" when it throws none.
template <class F>
std::string error_of(F&& f) {
    // Another exception type passes through and fails the test by itself. In the "" of a call that
    // throws nothing no non-empty fragment can be found, so the callers' find checks also catch a
    // missing throw.
    try {
        f();
    } catch (const host::Error& e) {
        return e.what();
    }
    return "";
}

TEST(Prototype, AcceptsTheBlankVariantsOfRealTables) {
    const host::Prototype pf{Type::Vector, "v_inoisePF", {Type::Point, Type::Float}};
    for (const char* text : {"vector v_inoisePF (point, float)", "vector v_inoisePF(point, float)",
                             "vector v_inoisePF (point,float)", "  vector  v_inoisePF ( point ,  float )  "}) {
        EXPECT_EQ(host::parse_prototype(text), pf) << text;
    }
    EXPECT_EQ(host::parse_prototype("void worleyP_F (point, float)"),
              (host::Prototype{Type::Void, "worleyP_F", {Type::Point, Type::Float}}));
    EXPECT_EQ(host::parse_prototype("color f ()"), (host::Prototype{Type::Color, "f", {}}));
    EXPECT_EQ(host::format_call(pf), "vector v_inoisePF(point, float)");
}

TEST(Prototype, RejectsMalformedTextSayingWhy) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "empty text"},
        {"   ", "empty text"},
        {"matrix f (float)", "unknown type 'matrix'"},
        {"float f (string)", "unknown type 'string'"},
        {"float f float)", "unexpected 'f'"},
        {"float f", "missing '('"},
        {"float (float)", "missing name"},
        {"float 9f (float)", "starts with a digit"},
        {"float f (float", "missing ')'"},
        {"float f (float, )", "missing argument type"},
        {"float f (, float)", "missing argument type"},
        {"float f (void)", "'void' is not an argument type"},
        {"float f (float) extra", "unexpected text after ')'"},
        {"float f (float;float)", "unexpected ';'"},
        {"float f (float,float,float,float,float,float,float,float,float,float,float,float,float,float,float,"
         "float,float)",
         "too many arguments"},
        {"float f\n(float)", "\\x0a"},
    };
    for (const auto& c : cases) {
        const std::string message = error_of([&] { host::parse_prototype(c.text); });
        EXPECT_NE(message.find(c.says), std::string::npos) << "text: " << c.text << "\nmessage: " << message;
        // The last case holds a newline, which the message must show as the characters \x0a; a raw
        // one would split the report over two lines.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(Plugin, ReportsFilesItCannotLoad) {
    const auto dir = std::filesystem::path(testing::TempDir());
    const std::string text_file = (dir / "not_a_library.so").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the host opens it.
    std::ofstream(text_file) << "float f (float)\n";

    std::ifstream real(testing_support::plugin_path("latticeops"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
    const std::string truncated = (dir / "truncated.so").string();
    // The first third of a real library keeps its ELF header, so this file gets past the check
    // that rejects text_file and fails because its contents end too early.
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 3);

    const struct {
        std::string path, family, says;
    } cases[] = {
        {"/nonexistent/latticeops.so", "", "cannot open"},
        {text_file, "", "not an ELF file"},
        {truncated, "", "truncated"},
        {fixture("no_table"), "", "exports no *_shadeops table"},
        {testing_support::plugin_path("latticeops"), "simplexnoise", "has no table 'simplexnoise_shadeops'"},
        {fixture("unterminated_table"), "", "no terminating row within 1024 rows"},
    };
    for (const auto& c : cases) {
        const std::string message = error_of([&] { host::Plugin::open(c.path, c.family); });
        EXPECT_NE(message.find(c.says), std::string::npos) << c.path << ": " << message;
        // The message must also name what was asked for: the family when one was given, such as
        // 'simplexnoise', or else the path.
        EXPECT_NE(message.find(c.family.empty() ? c.path : c.family), std::string::npos) << message;
    }
}

// The bytes of a built library, to corrupt one field at a time and write out.
class ElfImage {
public:
    explicit ElfImage(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    size_t size() const { return bytes_.size(); }
    // Copies the bytes out instead of casting the pointer, since an arbitrary offset in a char
    // buffer need not be aligned for T. The caller must keep offset + sizeof(T) within size().
    template <class T>
    T get(size_t offset) const {
        T value;
        std::memcpy(&value, bytes_.data() + offset, sizeof value);
        return value;
    }
    // The type of value decides how many bytes are overwritten, so callers spell out the field's
    // own ELF type: a plain int would replace just half of an eight-byte offset.
    template <class T>
    void put(size_t offset, T value) {
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
    }

    // The offset of section header index, and of the first of a type.
    size_t section_header(size_t index) const { return get<Elf64_Ehdr>(0).e_shoff + index * sizeof(Elf64_Shdr); }
    // Returns the offset of the matching header, not of the section's contents. When none matches
    // it records a failure without stopping the test and returns 0, which is the offset of the ELF
    // header and of no use as a section.
    size_t section(std::uint32_t type) const {
        for (size_t i = 0; i < get<Elf64_Ehdr>(0).e_shnum; ++i) {
            if (get<Elf64_Shdr>(section_header(i)).sh_type == type) return section_header(i);
        }
        ADD_FAILURE() << "no section of type " << type;
        return 0;
    }
    size_t contents(std::uint32_t type) const { return get<Elf64_Shdr>(section(type)).sh_offset; }
    // The offset of the dynamic entry with the tag.
    size_t dynamic(std::int64_t tag) const {
        // Walks the section one Elf64_Dyn at a time and returns where the entry itself lies in the
        // file, so a caller can patch its d_un in place or read it.
        const auto dynamic = get<Elf64_Shdr>(section(SHT_DYNAMIC));
        for (size_t offset = dynamic.sh_offset; offset < dynamic.sh_offset + dynamic.sh_size; offset += sizeof(Elf64_Dyn)) {
            if (get<Elf64_Dyn>(offset).d_tag == tag) return offset;
        }
        ADD_FAILURE() << "no dynamic entry " << tag;
        return 0;
    }

    std::string write(const std::string& name) const {
        const std::string path = (std::filesystem::path(testing::TempDir()) / (name + ".so")).string();
        std::ofstream(path, std::ios::binary).write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
        return path;
    }

private:
    std::vector<char> bytes_;
};

// Complete files with one corrupt field. The host's own reader rejects some;
// the others pass it but crash the system's dynamic loader or stop it on an
// assertion, which the host survives by loading in a child process first.
TEST(Plugin, ReportsCorruptLibrariesWithoutCrashing) {
    const ElfImage original(fixture("lenient_table"));
    // Picks a machine other than the fixture's own, so the case works on x86-64 and on AArch64.
    const Elf64_Half other_machine = original.get<Elf64_Ehdr>(0).e_machine == EM_X86_64 ? EM_AARCH64 : EM_X86_64;
    const struct {
        const char* name;
        std::function<void(ElfImage&)> corrupt;
        const char* says;
    } cases[] = {
        {"sections_past_the_end",
         [](ElfImage& e) { e.put(offsetof(Elf64_Ehdr, e_shoff), Elf64_Off{e.size() + 64}); },
         "truncated section header"},
        {"symbols_past_the_end",
         [](ElfImage& e) { e.put(e.section(SHT_DYNSYM) + offsetof(Elf64_Shdr, sh_offset), Elf64_Off{e.size()}); },
         "truncated symbol table"},
        {"names_outside_their_strings",
         [](ElfImage& e) {
             // A symbol table's sh_link is the index of its string table. With that table's size
             // set to 0, every name offset lies outside it, even offset 0.
             const Elf64_Word strings = e.get<Elf64_Shdr>(e.section(SHT_DYNSYM)).sh_link;
             e.put(e.section_header(strings) + offsetof(Elf64_Shdr, sh_size), Elf64_Xword{0});
         },
         "string outside its table"},
        {"dynamic_linked_to_no_section",
         [](ElfImage& e) { e.put(e.section(SHT_DYNAMIC) + offsetof(Elf64_Shdr, sh_link), Elf64_Word{999}); },
         "section index out of range"},
        {"another_machine", [&](ElfImage& e) { e.put(offsetof(Elf64_Ehdr, e_machine), other_machine); },
         "built for another machine"},
        {"wild_string_table_address",
         [](ElfImage& e) { e.put(e.dynamic(DT_STRTAB) + offsetof(Elf64_Dyn, d_un), Elf64_Addr{1} << 46); },
         "the dynamic loader crashed on it"},
        {"absurd_hash_bucket_count", [](ElfImage& e) { e.put(e.contents(SHT_GNU_HASH), Elf64_Word{0x7fffffff}); },
         "the dynamic loader crashed on it"},
#if defined(__x86_64__)
        // x86-64's loader asserts the type of each relative relocation it
        // applies; aarch64's applies them without looking.
        {"relocation_of_no_known_type",
         [](ElfImage& e) { e.put(e.contents(SHT_RELA) + offsetof(Elf64_Rela, r_info), Elf64_Xword{ELF64_R_INFO(0, 200)}); },
         "the dynamic loader gave up on it"},
#endif
        {"symbol_relocation_of_no_known_type",
         [](ElfImage& e) {
             // The first relocation after the relative ones names a symbol.
             const auto relative = e.get<Elf64_Dyn>(e.dynamic(DT_RELACOUNT)).d_un.d_val;
             // DT_RELACOUNT says how many relative relocations lead the section. With 3 of them,
             // the r_info wanted here lies 3 * 24 + 8 = 80 bytes into it.
             const size_t info = e.contents(SHT_RELA) + relative * sizeof(Elf64_Rela) + offsetof(Elf64_Rela, r_info);
             e.put(info, Elf64_Xword{ELF64_R_INFO(ELF64_R_SYM(e.get<Elf64_Xword>(info)), 200)});
         },
         "unexpected reloc type"},
    };
    for (const auto& c : cases) {
        ElfImage image = original;
        c.corrupt(image);
        const std::string path = image.write(c.name);
        const std::string message = error_of([&] { host::Plugin::open(path); });
        EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// A table whose strings the dynamic loader bound to another library's copy
// is read all the same: the strings are in readable memory, just not the
// table's own.
TEST(Plugin, ReadsStringsBoundToAnotherLibrary) {
    // The order matters: exported_empty must be in the process before bound_empty is loaded, or
    // the loader would have no other copy to bind the strings to.
    const host::Plugin first = host::Plugin::open(fixture("exported_empty"), "", true);
    const host::Plugin second = host::Plugin::open(fixture("bound_empty"));

    // RTLD_NOLOAD gives a handle only when the library is already resident, so the test looks at
    // the mapping the host made. The handle still counts as a reference, hence the dlclose.
    void* handle = dlopen(fixture("bound_empty").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    const auto* table = static_cast<const shadeop_entry*>(dlsym(handle, "second_shadeops"));
    Dl_info where{};
    // dladdr tells which loaded object holds an address. Without this check of the premise, the
    // test could pass while the string lay in bound_empty itself.
    ASSERT_NE(dladdr(table[0].init, &where), 0);
    EXPECT_NE(std::string(where.dli_fname).find("exported_empty"), std::string::npos) << where.dli_fname;
    dlclose(handle);

    ASSERT_EQ(second.rows().size(), 1u);
    EXPECT_TRUE(second.warnings().empty());
    EXPECT_EQ(testing_support::call(second.match(host::parse_prototype("float second(float)")), {0.0f}),
              std::vector<float>{2.0f});
}

// A plug-in written in C exports its table and entry point with the
// header's macros, and nothing else: the host loads it and calls the row.
TEST(Plugin, LoadsAndCallsAPluginWrittenInC) {
    const host::Plugin plugin = host::Plugin::open(fixture("c_plugin"));
    EXPECT_EQ(plugin.family(), "csum");
    EXPECT_TRUE(plugin.warnings().empty());
    ASSERT_EQ(plugin.rows().size(), 1u);
    // The text is kept as the table spells it, with the prefix and the blank, while match takes
    // the family's name: csum(float, float) finds f_csum (float, float).
    EXPECT_EQ(plugin.rows()[0].text, "float f_csum (float, float)");
    const host::Row& sum = plugin.match(host::parse_prototype("float csum(float, float)"));
    EXPECT_EQ(testing_support::call(sum, {1.5f, 2.25f}), std::vector<float>{3.75f});

    void* handle = dlopen(fixture("c_plugin").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(dlsym(handle, "f_csum"), nullptr);
    EXPECT_EQ(dlsym(handle, "csum_add"), nullptr) << "a helper without the export macro is exported";
    dlclose(handle);
}

TEST(Plugin, ReadsLenientTablesWithWarnings) {
    const host::Plugin plugin = host::Plugin::open(fixture("lenient_table"));
    EXPECT_EQ(plugin.family(), "lenient");
    ASSERT_EQ(plugin.rows().size(), 4u);
    const std::vector<std::string> expected_warnings = {
        "row 0: null init name read as empty",  "row 1: null cleanup name read as empty",
        "row 4: null prototype ends the table", "row 2: prototype \"matrix f_twice (float)\": unknown type",
        "row 3: entry point 'f_missing' is missing",
    };
    for (const std::string& w : expected_warnings) {
        bool found = false;
        for (const std::string& got : plugin.warnings()) found = found || got.find(w) != std::string::npos;
        EXPECT_TRUE(found) << w;
    }
    // A row the host cannot use stays in the list, so indexes keep matching the table: row 2 has
    // no parsed prototype, and row 3 has one but a null entry.
    EXPECT_FALSE(plugin.rows()[2].prototype);
    EXPECT_EQ(plugin.rows()[3].entry, nullptr);

    const host::Row& twice = plugin.match(host::parse_prototype("float lenient(float)"));
    EXPECT_EQ(twice.index, 0);
    EXPECT_EQ(testing_support::call(twice, {1.5f}), std::vector<float>{3.0f});
    EXPECT_EQ(plugin.match(host::parse_prototype("point lenient(point, float)")).index, 1);

    // The three calls fail at different points: the first fits row 3, whose entry is null; the
    // second has the right family but a result type no row offers; the third names another family.
    const struct {
        const char* call;
        const char* says;
    } errors[] = {
        {"float lenient(float, float)", "names an entry point the library lacks"},
        {"color lenient(float)", "no row of"},
        {"float other(float)", "offers the family 'lenient', not 'other'"},
    };
    for (const auto& e : errors) {
        const std::string message = error_of([&] { plugin.match(host::parse_prototype(e.call)); });
        EXPECT_NE(message.find(e.says), std::string::npos) << message;
    }
    // The offers appear in table order under the family's name. Row 2 is absent because its
    // prototype did not parse; row 3 is listed although it cannot be called.
    EXPECT_NE(error_of([&] { plugin.match(host::parse_prototype("color lenient(float)")); })
                  .find("rows: float lenient(float); point lenient(point, float); float lenient(float, float)"),
              std::string::npos);
}

TEST(Frame, TellsWrittenSlotsAndCatchesStraySlotWrites) {
    const host::Plugin plugin = host::Plugin::open(fixture("lenient_table"));
    const host::Row& point_row = plugin.match(host::parse_prototype("point lenient(point, float)"));
    // f_twice writes one single into slot 0, which this row declares as three.
    host::Frame frame = testing_support::frame_for(point_row, {1, 2, 3, 4});
    // The point argument takes 1, 2, 3 and the float takes 4. f_twice doubles the first single of
    // the point, so slot 0 begins with 2.
    frame.call(point_row.entry);
    // One stored single is enough for the three-single slot to count as written; the argument
    // slots, which f_twice leaves alone, do not.
    EXPECT_TRUE(frame.written(0));
    EXPECT_FALSE(frame.written(1));
    EXPECT_FALSE(frame.written(2));
    EXPECT_EQ(frame.slot(0)[0], 2.0f);
    EXPECT_TRUE(frame.guards_intact());

    // Indexes 0 to 2 belong to the point, so this store lands on the guard behind the slot, and
    // the check that held after the call now fails.
    frame.slot(1)[3] = 0.0f;  // one past the point
    EXPECT_FALSE(frame.guards_intact());
}

}  // namespace
