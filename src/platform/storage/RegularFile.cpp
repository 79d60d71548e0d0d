/*
 * Reads a whole file into memory through one descriptor: open it, check its kind, then collect it
 * in 64 KiB pieces up to the cap. Each failure goes through Failed, which puts the path in front
 * of the reason, and Descriptor closes the file on every return.
 */
#include "platform/storage/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace blocks::platform {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int operator*() const { return _fd; }

private:
    int _fd;
};

RegularFileText Failed(const std::filesystem::path& path, const std::string& why) {
    return {false, {}, path.string() + ": " + why};
}

}  // namespace

RegularFileText ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (*file < 0) return Failed(path, std::string("cannot open: ") + std::strerror(errno));
    struct stat status {};
    if (::fstat(*file, &status) != 0) return Failed(path, std::string("cannot inspect: ") + std::strerror(errno));
    // The kind comes from the open descriptor, not the path, so a rename in between cannot swap in
    // another file.
    if (!S_ISREG(status.st_mode)) return Failed(path, "not a regular file");

    std::string text;
    char buffer[1 << 16];
    for (;;) {
        ssize_t count = ::read(*file, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return Failed(path, std::string("cannot read: ") + std::strerror(errno));
        if (count == 0) break;
        // Checked before appending: a file of exactly maxBytes passes, one byte more fails and the
        // text gathered so far is dropped.
        if (text.size() + static_cast<std::size_t>(count) > maxBytes) {
            return Failed(path, "over the size cap of " + std::to_string(maxBytes) + " bytes");
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return {true, std::move(text), {}};
}

}  // namespace blocks::platform
