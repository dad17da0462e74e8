#pragma once
// Files and the running program.

#include <string>
#include <string_view>

namespace varnel {

// Full path of the running executable ("" when unknown).
std::string program_path();

// -1 when a file or directory of that name exists, else 0. An empty name is
// 0 without touching the disk; wildcards have no meaning here.
int file_exists(std::string_view name);

// Result codes of the file routines.
inline constexpr int kFileOk = 0;
inline constexpr int kFileNotFound = 0x102;
inline constexpr int kPathNotFound = 0x103;
inline constexpr int kAccessDenied = 0x105;

// Deletes a file: 0, kFileNotFound, kPathNotFound (a directory on the way is
// missing or not a directory, or the name is too long), kAccessDenied (no
// permission, read-only file system, a directory, or any other refusal).
int delete_file(std::string_view name);

}  // namespace varnel
