#include "KVR6Doc.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kMusicOnByte = offsetof(PresetImage, music) + offsetof(InputRecord, inputOn);

void Append(Bytes& out, const void* data, std::size_t n)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + n);
}

void AppendTag(Bytes& out)
{
    const std::size_t length = std::strlen(g_FileVersionTag);
    out.push_back(static_cast<std::uint8_t>(length));
    Append(out, g_FileVersionTag, length);
}

// Every preset that goes into a file has its music input on.
void AppendPreset(Bytes& out, PresetImage& image)
{
    RecordBytes(image)[kMusicOnByte] = 1;
    Append(out, &image, sizeof image);
}

// Only a regular file is read; a folder or a device under the chosen name is no preset file.
bool ReadWholeFile(const std::filesystem::path& path, Bytes& out)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    try
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// A file is ours when it starts with the tag, exactly, and holds at least the whole layout;
// bytes after the layout are ignored.
bool IsValid(const Bytes& file, std::size_t layoutBytes)
{
    if (file.size() < layoutBytes)
        return false;
    Bytes tag;
    AppendTag(tag);
    return std::equal(tag.begin(), tag.end(), file.begin());
}

bool WriteAtomically(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out)
        {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}
} // namespace

bool CKVR6Doc::SerializePreset(const std::filesystem::path& path, FileMode mode)
{
    return mode == FileMode::Store ? StorePreset(path) : LoadPreset(path);
}

bool CKVR6Doc::SerializeAllPresets(const std::filesystem::path& path, FileMode mode)
{
    return mode == FileMode::Store ? StoreAllPresets(path) : LoadAllPresets(path);
}

bool CKVR6Doc::StorePreset(const std::filesystem::path& path)
{
    Bytes file;
    file.reserve(kPresetFileBytes);
    {
        // The transfer thread files replies into the image; take a consistent copy.
        std::lock_guard lock(g_SendLock);
        AppendTag(file);
        m_Data.PackOutputs();
        AppendPreset(file, g_CurrentPreset);
    }
    return WriteAtomically(path, file);
}

bool CKVR6Doc::LoadPreset(const std::filesystem::path& path)
{
    Bytes file;
    if (!ReadWholeFile(path, file) || !IsValid(file, kPresetFileBytes))
        return false;
    std::lock_guard lock(g_SendLock);
    std::memcpy(&g_CurrentPreset, file.data() + kFileTagBytes, sizeof g_CurrentPreset);
    m_Data.LoadPresetImage(g_CurrentPreset, -1);
    return true;
}

bool CKVR6Doc::StoreAllPresets(const std::filesystem::path& path)
{
    Bytes file;
    file.reserve(kAllPresetsFileBytes);
    {
        std::lock_guard lock(g_SendLock);
        AppendTag(file);
        Append(file, g_SystemBlock, sizeof g_SystemBlock);
        for (auto& bank : g_PresetBanks)
            AppendPreset(file, bank);
        m_Data.PackOutputs();
        AppendPreset(file, g_CurrentPreset);
        Append(file, g_ListenPositions, sizeof g_ListenPositions);
    }
    return WriteAtomically(path, file);
}

bool CKVR6Doc::LoadAllPresets(const std::filesystem::path& path)
{
    Bytes file;
    if (!ReadWholeFile(path, file) || !IsValid(file, kAllPresetsFileBytes))
        return false;
    std::lock_guard lock(g_SendLock);
    const std::uint8_t* p = file.data() + kFileTagBytes;
    std::memcpy(g_SystemBlock, p, sizeof g_SystemBlock);
    p += sizeof g_SystemBlock;
    for (auto& bank : g_PresetBanks)
    {
        std::memcpy(&bank, p, sizeof bank);
        p += sizeof bank;
    }
    std::memcpy(&g_CurrentPreset, p, sizeof g_CurrentPreset);
    p += sizeof g_CurrentPreset;
    std::memcpy(g_ListenPositions, p, sizeof g_ListenPositions);
    m_Data.LoadPresetImage(g_CurrentPreset, -1);
    return true;
}
