/*
 * Each claim is an open descriptor that holds a non-blocking exclusive flock on one file per path,
 * kept in m_Held under m_Mutex. Releasing the claim or destroying the object closes the
 * descriptor, which drops the lock. The folder is made at construction and every file is named by
 * LockFileName, so copies using the same folder meet on the same file.
 */
#include "DeviceClaims.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace
{
std::string DefaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Uses XDG_RUNTIME_DIR when it is set and non-empty. Otherwise it uses a per-user folder,
    // named with the user id, under the temporary directory.
    std::filesystem::path base = runtime && *runtime ? std::filesystem::path(runtime)
                                                     : std::filesystem::temp_directory_path() /
                                                           ("qad-320-pro-" + std::to_string(getuid()));
    return (base / "qad-320-pro-claims").string();
}

// FNV-1a, 64 bits: fixed constants, so the name never depends on the standard library's hash.
std::uint64_t Fnv1a64(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

int OpenLockFile(const std::string& file)
{
    return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}
} // namespace

DeviceClaims::DeviceClaims(std::string folder)
    : m_Folder(folder.empty() ? DefaultFolder() : std::move(folder))
{
    std::error_code ignored;
    // Errors are ignored. If the folder can't be made, opening a lock file fails later:
    // IsDevicePathFree then reports the path free and Claim reports failure.
    std::filesystem::create_directories(m_Folder, ignored);
}

DeviceClaims::~DeviceClaims()
{
    for (const auto& held : m_Held)
        ::close(held.second);
}

// Device paths hold '/' and ':'; the readable part keeps only characters safe in a file name,
// and the hash of the whole path keeps distinct paths apart.
std::string DeviceClaims::LockFileName(const std::string& path)
{
    std::string name;
    for (char c : path)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool safe = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                          c == '-' || c == '.';
        name += safe ? c : '_';
    }
    // Keeps the last 80 characters, so a 100-character path loses its first 20.
    if (name.size() > 80)
        name.erase(0, name.size() - 80);
    char hash[17];
    // Sixteen hex digits plus the terminator fill the 17-byte buffer. For example, "/dev/hidraw3"
    // gives "_dev_hidraw3-", then these digits, then ".lock".
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a64(path)));
    return name + "-" + hash + ".lock";
}

std::string DeviceClaims::LockFile(const std::string& path) const
{
    return m_Folder + "/" + LockFileName(path);
}

bool DeviceClaims::IsClaimedHere(const std::string& path) const
{
    std::lock_guard lock(m_Mutex);
    return m_Held.count(path) != 0;
}

bool DeviceClaims::IsDevicePathFree(const std::string& path) const
{
    // A claim this program already holds is answered from the map, without probing the file.
    if (IsClaimedHere(path))
        return false;
    const int fd = OpenLockFile(LockFile(path));
    if (fd < 0)
        return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd); // closing drops the probe's lock
    return free;
}

bool DeviceClaims::Claim(const std::string& path)
{
    std::lock_guard lock(m_Mutex);
    if (m_Held.count(path) != 0)
        return true;
    const int fd = OpenLockFile(LockFile(path));
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        return false;
    }
    m_Held[path] = fd;
    return true;
}

void DeviceClaims::Release(const std::string& path)
{
    std::lock_guard lock(m_Mutex);
    const auto it = m_Held.find(path);
    if (it == m_Held.end())
        return;
    ::close(it->second);
    m_Held.erase(it);
}
