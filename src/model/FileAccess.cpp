#include "FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace
{
// Closes a descriptor when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_Fd(fd) {}
    ~Descriptor()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void Reset(int fd)
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
        m_Fd = fd;
    }
    int Get() const { return m_Fd; }
    bool IsOpen() const { return m_Fd >= 0; }
    // Closes now and says whether the close succeeded (a write's last error can show here).
    bool Close()
    {
        const int fd = m_Fd;
        m_Fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_Fd;
};

bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// "<name>.tmp-<pid>" or "<name>.tmp-<pid>-<attempt>", of any process.
bool IsTemporaryOf(std::string_view entry, const std::string& name)
{
    const std::string prefix = name + ".tmp-";
    if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view rest = entry.substr(prefix.size());
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos)
        return AllDigits(rest);
    return AllDigits(rest.substr(0, dash)) && AllDigits(rest.substr(dash + 1));
}

// Removes the temporary files of a save to name that no running save holds: a save keeps its
// temporary file locked until it has been renamed, so a file whose lock can be taken was left by
// a save that ended without finishing. Links and other entries under such names are left alone.
void RemoveStaleTemporaries(int folder, const std::string& name)
{
    const int listFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir)
    {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir))
    {
        if (!IsTemporaryOf(entry->d_name, name))
            continue;
        Descriptor file(
            ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened
        {
        };
        struct stat named
        {
        };
        if (!file.IsOpen() || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode))
            continue;
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Still the same file under that name: remove it while the lock keeps others off it.
        if (::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

// ---- Reading -------------------------------------------------------------------------------------

RegularFile::~RegularFile()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
}

bool RegularFile::Open(const std::filesystem::path& path)
{
    if (m_Fd >= 0)
    {
        ::close(m_Fd);
        m_Fd = -1;
    }
    // Look before opening: opening a pipe or a device can block or act on the device.
    struct stat named
    {
    };
    if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // And look again at what was opened, in case the name was changed in between.
    struct stat opened
    {
    };
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev ||
        opened.st_ino != named.st_ino)
    {
        ::close(fd);
        return false;
    }
    m_Fd = fd;
    m_Size = static_cast<std::uintmax_t>(opened.st_size);
    return true;
}

bool RegularFile::ReadHead(std::size_t n, std::vector<std::uint8_t>& out) const
{
    if (m_Fd < 0 || n > m_Size)
        return false;
    out.resize(n);
    std::size_t done = 0;
    while (done < n)
    {
        const ssize_t got = ::pread(m_Fd, out.data() + done, n - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            out.clear();
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// ---- Writing -------------------------------------------------------------------------------------

std::filesystem::path TemporaryFileName(const std::filesystem::path& target, int attempt)
{
    // Appended piece by piece: GCC 12 at -O3 misreads a chain of operator+ temporaries as an
    // overlapping copy (-Wrestrict).
    std::string name = target.filename().string();
    name += ".tmp-";
    name += std::to_string(::getpid());
    if (attempt > 0)
    {
        name += '-';
        name += std::to_string(attempt);
    }
    return target.parent_path() / name;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..")
        return false;
    const std::filesystem::path parent = path.parent_path();
    Descriptor folder(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen())
        return false;
    RemoveStaleTemporaries(folder.Get(), name);

    // O_EXCL with O_NOFOLLOW: the name must be new, so nothing planted under it is written through.
    std::string temporary;
    Descriptor file;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && !file.IsOpen(); ++attempt)
    {
        temporary = TemporaryFileName(name, attempt).string();
        file.Reset(::openat(folder.Get(), temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666));
        if (!file.IsOpen() && errno != EEXIST)
            return false;
    }
    if (!file.IsOpen())
        return false;
    // Locked until it has been renamed, so that another save's clean-up sees it is in use.
    ::flock(file.Get(), LOCK_EX);
    if (!WriteAll(file.Get(), bytes) || ::fsync(file.Get()) != 0 ||
        ::renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0)
    {
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
        return false;
    }
    // The rename reaches the disk only with the folder. Should the close or this last flush fail,
    // the whole new file is in place but may not survive a power loss: that is reported as a
    // failure too.
    const bool closed = file.Close();
    return closed && ::fsync(folder.Get()) == 0;
}
