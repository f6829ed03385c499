// Reading and writing catalog files, and the verdict on a file that start-up reads.
#include "CatalogFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "AtomicFile.h"
#include "Board.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

CatalogRead Unread(const std::string& path, const std::string& reason) {
    CatalogRead failed;
    failed.error = "Cannot read \"" + path + "\": " + reason;
    return failed;
}

// The whole file, or an error; reads one byte past the limit to tell a file that is too big.
CatalogRead ReadLimited(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Unread(path, std::strerror(errno));
    char buffer[65536];
    size_t n;
    while (text.size() <= CatalogSizeLimit && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    const bool readError = std::ferror(file);
    const int savedErrno = errno;
    std::fclose(file);
    if (readError) return Unread(path, std::strerror(savedErrno));
    if (text.size() > CatalogSizeLimit) return Unread(path, "larger than 1 MiB, so not a catalog");
    CatalogRead read;
    read.ok = true;
    return read;
}

const Catalog& Generated() {
    static const Catalog catalog = GenerateCatalog();
    return catalog;
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

const char* const GeneratedInstead = "The positions are generated for this run instead.";
const char* const KeptAsItIs = "The file is kept as it is, so this message comes back at each "
                               "start until the file is mended or removed.";

} // namespace

CatalogRead ReadCatalogText(std::string_view text, Catalog& positions) {
    CatalogRead result;
    result.ok = true;
    positions.Clear();
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    int64_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        if (IsValidKey(line)) {
            positions.Add(line);
        } else if (!line.empty()) {
            if (result.badLines++ == 0) result.firstBadLine = lineNumber;
        }
        const bool crLf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
    return result;
}

CatalogRead ReadCatalogFile(const std::string& path, Catalog& positions) {
    positions.Clear();
    // A FIFO would block the reader for good and a device such as /dev/zero never ends.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return Unread(path, ec.message());
    if (fs::is_directory(status)) return Unread(path, std::strerror(EISDIR));
    if (!fs::is_regular_file(status)) return Unread(path, "not a regular file");
    std::string text;
    const CatalogRead read = ReadLimited(path, text);
    return read.ok ? ReadCatalogText(text, positions) : read;
}

std::string WriteCatalogFile(const std::string& path, const Catalog& positions) {
    std::string text;
    text.reserve(static_cast<size_t>(positions.Count()) * 11);
    for (const CatalogEntry& entry : positions) text += entry.Key + "\r\n";
    return WriteFileAtomically(path, text);
}

int MissingPositions(const Catalog& positions) {
    int missing = 0;
    for (const CatalogEntry& entry : Generated()) {
        int t = 0, index = 0;
        missing += !positions.FindBox(entry.Key, t, index);
    }
    return missing;
}

CatalogCheck CheckCatalogFile(const std::string& path, Catalog& positions) {
    positions.Clear();
    std::error_code ec;
    if (fs::status(path, ec).type() == fs::file_type::not_found)
        return {CatalogState::Missing, Unread(path, ec.message()).error};
    const CatalogRead read = ReadCatalogFile(path, positions);
    if (!read.ok) return {CatalogState::Unreadable, read.error};
    if (positions.Count() == 0)
        return {CatalogState::NoPositions, Quoted(path) + " holds no board position."};

    std::string finding;
    if (read.badLines > 0)
        finding = Quoted(path) + ": passed over " + std::to_string(read.badLines) +
                  " line(s) that are not board positions; the first is line " +
                  std::to_string(read.firstBadLine) + ".";
    if (const int missing = MissingPositions(positions); missing > 0) {
        if (!finding.empty()) finding += '\n';
        finding += Quoted(path) + " lacks " + std::to_string(missing) + " of the " +
                   std::to_string(Generated().Count()) + " positions the machine can meet.";
        return {CatalogState::LacksPositions, finding};
    }
    return {finding.empty() ? CatalogState::Fine : CatalogState::BadLines, finding};
}

std::string StartupMessage(const CatalogCheck& check) {
    switch (check.state) {
    case CatalogState::Missing:
    case CatalogState::Fine:
        return {};
    case CatalogState::Unreadable:
        return check.finding + "\n" + GeneratedInstead + " The file is left as it is.";
    case CatalogState::NoPositions:
        return check.finding + "\nIt is replaced by the generated positions.";
    case CatalogState::LacksPositions:
        return check.finding + "\n" + GeneratedInstead + "\n" + KeptAsItIs;
    case CatalogState::BadLines:
        return check.finding + "\n" + KeptAsItIs;
    }
    return {};
}
