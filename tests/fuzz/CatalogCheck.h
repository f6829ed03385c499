// What the catalog reader must guarantee for any bytes at all: it returns, and whatever it
// keeps are distinct keys of nine marks in key order; read from a file, the same bytes give
// the same catalog (or, past the size limit, a refusal). Shared by the fuzzer and the tests.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "Board.h"
#include "CatalogFile.h"

// Empty when the reader kept its promise, else what went wrong.
inline std::string CatalogTextProblem(std::string_view text) {
    Catalog catalog;
    const CatalogRead read = ReadCatalogText(text, catalog);
    if (!read.ok) return "text reading failed";
    if (read.badLines < 0 || (read.badLines > 0) != (read.firstBadLine > 0))
        return "bad-line count and first bad line disagree";
    int previous = -1;
    for (const CatalogEntry& entry : catalog) {
        if (!IsValidKey(entry.Key)) return "kept a key that is not nine marks: " + entry.Key;
        if (entry.Code != KeyCode(entry.Key)) return "key code out of step: " + entry.Key;
        if (entry.Code <= previous) return "keys out of order or repeated: " + entry.Key;
        previous = entry.Code;
    }
    return {};
}

// The same bytes as a file on disk (one temporary file per input), through the reader and
// the start-up check.
inline std::string CatalogFileProblem(std::string_view bytes) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("beadlore-fuzz-" + std::to_string(getpid()) + ".str");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "cannot make the temporary file";
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) return "cannot write the temporary file";

    Catalog fromText, fromFile;
    const CatalogRead text = ReadCatalogText(bytes, fromText);
    const CatalogRead read = ReadCatalogFile(path.string(), fromFile);
    Catalog checked;
    const CatalogCheck check = CheckCatalogFile(path.string(), checked);
    std::filesystem::remove(path);

    if (bytes.size() > CatalogSizeLimit)
        return read.ok || check.state != CatalogState::Unreadable ? "an oversized file was read"
                                                                  : "";
    if (!read.ok) return "file reading failed: " + read.error;
    if (read.badLines != text.badLines || read.firstBadLine != text.firstBadLine)
        return "the file's bad lines differ from the text's";
    if (fromFile.Count() != fromText.Count()) return "the file's catalog differs from the text's";
    for (int i = 0; i < fromFile.Count(); ++i)
        if (fromFile[i].Key != fromText[i].Key) return "the file's catalog differs from the text's";
    if (UsesFile(check.state) != (fromFile.Count() > 0 && MissingPositions(fromFile) == 0))
        return "the start-up check disagrees with the catalog read";
    return {};
}

// The bytes behind one long line that brings the file close to the size limit, so that the
// bytes decide which side of it the file falls on.
inline std::string NearTheSizeLimit(std::string_view bytes) {
    std::string padded(CatalogSizeLimit - 32, '#');
    padded += '\n';
    padded.append(bytes);
    return padded;
}
