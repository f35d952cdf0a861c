#pragma once

// Reading files the user names (presets, firmware) without trusting what lies under the name, and
// writing the program's files so that a failure, a crash or a power loss leaves either the old
// file or the whole new one.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// A regular file open for reading. Anything else under the name (a folder, a named pipe, a
// device such as /dev/zero, a socket, nothing at all) is refused, and refused without waiting:
// the name is checked before it is opened, and the opened file again.
class RegularFile
{
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool Open(const std::filesystem::path& path);
    // The size when it was opened.
    std::uintmax_t Size() const { return m_Size; }
    // The first n bytes of the file (n at most Size()), read in one call; false when they
    // cannot all be read (a read error, or the file has shrunk since it was opened).
    bool ReadHead(std::size_t n, std::vector<std::uint8_t>& out) const;

private:
    int m_Fd = -1;
    std::uintmax_t m_Size = 0;
};

// Writes bytes as the file at path. The bytes go to a temporary file beside it, created
// exclusively (a link or file planted under its name is never followed or reused), written,
// flushed to the disk, then renamed over path; the folder is flushed last. Temporary files of the
// same target that a killed save left behind are removed first (one that a running save still
// holds is left alone). Any failure removes the temporary file and returns false; path then
// still holds its old contents (or, when only the final flush of the folder failed, the whole
// new ones).
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The temporary names of a save to target, in the order they are tried: "<name>.tmp-<pid>", then
// "<name>.tmp-<pid>-1" and so on.
std::filesystem::path TemporaryFileName(const std::filesystem::path& target, int attempt);
constexpr int kTemporaryNameAttempts = 16;
