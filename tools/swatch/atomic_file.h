// A file written whole or not at all: the bytes go to a temporary file in the
// same folder, renamed over the target once complete. A failure, an exception
// or an interrupt (SIGINT, SIGTERM, SIGHUP) removes the temporary file.
#pragma once

#include <cstdio>
#include <string>

namespace swatch {

class AtomicFile {
public:
    // Throws host::Error "cannot write 'PATH': why" when the folder does not
    // take a new file or the path names a folder.
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& path() const { return path_; }
    // For writers that open files by name.
    const std::string& temp_path() const { return temp_; }
    std::FILE* stream() const { return stream_; }

    // Closes the temporary file and renames it over the target.
    void commit();
    [[noreturn]] void fail(const std::string& why) const;

private:
    void discard();

    std::string path_;
    std::string temp_;
    std::FILE* stream_ = nullptr;
};

}  // namespace swatch
