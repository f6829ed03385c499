// The bounded read of a regular file, and the atomic write: a temporary file beside the
// target, renamed over it when complete.
#include "WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

// Creates a file that did not exist ("x": never opens a file, link or folder already there).
// The plain name comes first; when it is taken (a write that was killed, another program's
// write under way, a folder) a few names with a random part are tried.
std::FILE* CreateTemporary(const fs::path& target, fs::path& temp, int& error) {
    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = target;
        if (attempt > 0) {
            temp += ".";
            temp += std::to_string(random() % 1000000);
        }
        temp += ".tmp";
        errno = 0;
        if (std::FILE* file = std::fopen(temp.c_str(), "wbx")) return file;
        error = errno;
        if (error != EEXIST) break;
    }
    return nullptr;
}

std::string Failure(const std::string& path, int error) {
    return "Cannot write \"" + path + "\": " + std::strerror(error);
}

} // namespace

WholeFileRead ReadWholeFile(const std::string& path, std::uintmax_t limit) {
    WholeFileRead read;
    const auto fail = [&](ReadProblem problem, std::string reason) {
        read.text.clear();
        read.problem = problem;
        read.reason = std::move(reason);
        return read;
    };
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return fail(ReadProblem::System, ec.message());
    if (fs::is_directory(status)) return fail(ReadProblem::Folder, std::strerror(EISDIR));
    if (!fs::is_regular_file(status)) return fail(ReadProblem::NotRegular, "not a regular file");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return fail(ReadProblem::System, std::strerror(errno));
    // One byte past the limit tells a file that is too large, however it grew meanwhile.
    char buffer[65536];
    size_t n = 0;
    while (read.text.size() <= limit && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        read.text.append(buffer, n);
    const bool readError = std::ferror(file);
    const int savedErrno = errno;
    std::fclose(file);
    if (readError) return fail(ReadProblem::System, std::strerror(savedErrno));
    if (read.text.size() > limit)
        return fail(ReadProblem::TooLarge, "larger than " + std::to_string(limit) + " bytes");
    return read;
}

std::string WriteFileAtomically(const std::string& path, std::string_view text) {
    const fs::path target(path);
    // A device or a FIFO is no file to replace (renaming over /dev/null would remove it).
    std::error_code ec;
    const fs::file_status node = fs::symlink_status(target, ec);
    if (fs::is_block_file(node) || fs::is_character_file(node) || fs::is_fifo(node) ||
        fs::is_socket(node))
        return "Cannot write \"" + path + "\": not a regular file";
    fs::path temp;
    int error = 0;
    std::FILE* file = CreateTemporary(target, temp, error);
    if (!file) return Failure(path, error);

    errno = 0;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    if (!ok) error = errno ? errno : EIO;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        // A file that is replaced keeps who may read and write it.
        const fs::file_status old = fs::symlink_status(target, ec);
        if (!ec && fs::is_regular_file(old)) fs::permissions(temp, old.permissions(), ec);
        ec.clear();
        fs::rename(temp, target, ec);
        if (!ec) return {};
        error = ec.value();
    }
    fs::remove(temp, ec);
    return Failure(path, error);
}
