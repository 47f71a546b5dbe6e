#pragma once
// Paths. The program works with native paths; paths stored inside the formats use '\'
// as files made on the robot owner's other machines do. Either separator is read.

#include <optional>
#include <string>
#include <string_view>

bool isPathSeparator(char c);

// Up to, not including, the last separator; empty when there is none.
std::string folderOf(std::string_view path);
// Up to and including the last separator, as remembered folders are kept.
std::string folderWithSeparator(std::string_view path);
// After the last separator.
std::string fileNameOf(std::string_view path);
// From the last '.' of the file name on, with the dot; empty when there is none.
std::string extensionOf(std::string_view path);
// The file name cut before its first '.'.
std::string baseNameOf(std::string_view path);
std::string toLowerAscii(std::string_view text);

// '\' to the native separator, and back.
std::string storedToNative(std::string_view stored);
std::string nativeToStored(std::string_view native);

// The path after the root, when the root is the path itself or a whole leading run of its
// folders ("/m/poses" holds "/m/poses/a.pse", not "/m/poses2/a.pse"); an empty root holds every
// path whole.
std::optional<std::string> pathBelowRoot(std::string_view path, std::string_view root);

// folder + separator + name, without doubling a separator.
std::string joinPath(std::string_view folder, std::string_view name);

// The data folder shipped beside the program.
std::string dataFolderOf(std::string_view programFolder);
