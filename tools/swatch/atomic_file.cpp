/*
 * Writes through a temporary file that commit() renames over the target. The object owns the
 * stream and the temporary name, while a file-wide copy of that name lets the signal handler
 * remove the file. Without a commit, the destructor discards it.
 */
#include "atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "host/error.h"

namespace swatch {
namespace {

// The temporary file an interrupt must remove: one at a time, since files are
// written one after another.
char pending[4096];
// Raised only while pending holds a complete name, since the handler may run between two
// statements.
volatile std::sig_atomic_t pending_set = 0;

extern "C" void remove_pending_and_stop(int signal) {
    if (pending_set) unlink(pending);
    // Restoring the default action before raising again lets the signal end the process as usual.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void watch_interrupts() {
    static const bool installed = [] {
        for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, remove_pending_and_stop);
        return true;
    }();
    (void)installed;
}

void set_pending(const std::string& path) {
    pending_set = 0;
    if (path.size() >= sizeof pending) return;
    std::memcpy(pending, path.c_str(), path.size() + 1);
    pending_set = 1;
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    struct stat info;
    // Checked early, since the rename would otherwise fail only after all the bytes were written.
    if (stat(path_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) fail(std::strerror(EISDIR));

    // The slash stays with the folder: "out/a.png" gives "out/.a.png.XXXXXX", on the target's own
    // file system as rename needs.
    const size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    std::string pattern = folder + "." + name + ".XXXXXX";
    watch_interrupts();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) fail(std::strerror(errno));
    temp_ = pattern;
    set_pending(temp_);
    // mkstemp makes the file private; the target gets the usual mode.
    const mode_t mask = umask(0);
    // umask can be read only by setting it, so the old one goes back; 022 gives mode 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        const int error = errno;
        close(fd);
        // The destructor does not run when a constructor throws.
        discard();
        fail(std::strerror(error));
    }
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::commit() {
    const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
    // Saved before fclose, which may overwrite errno.
    const int error = errno;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!flushed || !closed) {
        discard();
        fail(std::strerror(flushed ? errno : error));
    }
    if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
        const int rename_error = errno;
        discard();
        fail(std::strerror(rename_error));
    }
    temp_.clear();
    pending_set = 0;
}

void AtomicFile::fail(const std::string& why) const { throw host::Error("cannot write '" + path_ + "': " + why); }

void AtomicFile::discard() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
    pending_set = 0;
}

}  // namespace swatch
