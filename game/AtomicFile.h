// Writing a whole file so that it is either the old one or the new one, never a mix.
#pragma once

#include <string>
#include <string_view>

// Writes text to a temporary file in path's folder and renames it over path, so a program
// killed while writing leaves the old file as it was. A symbolic link at path is replaced,
// not followed; a device or FIFO at path is refused. Returns an empty text, or
// "Cannot write \"path\": " and the system's reason.
std::string WriteFileAtomically(const std::string& path, std::string_view text);
