#pragma once

// Claims on device paths, so that two running copies of the program never drive one amplifier.
// A claim is an advisory lock (flock) on one file per device path in the user's runtime folder:
// the system drops it when the program ends, however it ends, so no stale claim survives, and a
// program only ever releases its own.

#include <map>
#include <mutex>
#include <string>

class DeviceClaims
{
public:
    // folder: where the lock files live; empty for the user's runtime folder.
    explicit DeviceClaims(std::string folder = std::string());
    ~DeviceClaims();
    DeviceClaims(const DeviceClaims&) = delete;
    DeviceClaims& operator=(const DeviceClaims&) = delete;

    // True when no program (this one included) holds the path.
    bool IsDevicePathFree(const std::string& path) const;
    // Takes the claim; false when another holder has it. Claiming a path twice is one claim.
    bool Claim(const std::string& path);
    void Release(const std::string& path);
    bool IsClaimedHere(const std::string& path) const;

    // The lock file's name for a device path, the same in every build of the program so that any
    // two copies see each other's claims: the path's characters that are safe in a file name (the
    // others as '_', at most its last 80), a '-', the 64-bit FNV-1a hash of the whole path in 16
    // lower-case hex digits, and ".lock".
    static std::string LockFileName(const std::string& path);

private:
    std::string LockFile(const std::string& path) const;

    std::string m_Folder;
    // Claims change on the transfer thread too (the firmware update re-opens the device).
    mutable std::mutex m_Mutex;
    std::map<std::string, int> m_Held; // path -> locked descriptor
};
