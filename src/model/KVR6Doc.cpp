#include "KVR6Doc.h"

#include "FileAccess.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>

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

// The first layoutBytes bytes of a regular file that holds at least that many; the rest of the
// file is not read. A folder, a pipe or a device under the name is no preset file.
std::optional<Bytes> ReadLayout(const std::filesystem::path& path, std::size_t layoutBytes)
{
    RegularFile file;
    Bytes out;
    if (!file.Open(path) || file.Size() < layoutBytes || !file.ReadHead(layoutBytes, out))
        return std::nullopt;
    return out;
}

// A file is ours when it starts with the tag, exactly, and holds at least the whole layout;
// bytes after the layout are ignored.
bool IsValid(std::span<const std::uint8_t> file, std::size_t layoutBytes)
{
    if (file.size() < layoutBytes)
        return false;
    Bytes tag;
    AppendTag(tag);
    return std::equal(tag.begin(), tag.end(), file.begin());
}

// The outcome of a file that holds the tag and the layout, judged as `findings` say.
PresetLoad Judged(const RangeFindings& findings, OutOfRangeValues outOfRange)
{
    const bool refused = !findings.AllInRange() && outOfRange == OutOfRangeValues::Refuse;
    return {refused ? PresetLoad::OutOfRange : PresetLoad::Loaded, findings};
}
} // namespace

std::optional<Bytes> CKVR6Doc::ReadPresetFile(const std::filesystem::path& path)
{
    return ReadLayout(path, kPresetFileBytes);
}

std::optional<Bytes> CKVR6Doc::ReadAllPresetsFile(const std::filesystem::path& path)
{
    return ReadLayout(path, kAllPresetsFileBytes);
}

bool CKVR6Doc::SerializePreset(const std::filesystem::path& path, FileMode mode)
{
    if (mode == FileMode::Store)
        return StorePreset(path);
    const std::optional<Bytes> file = ReadPresetFile(path);
    return file && LoadPresetBytes(*file);
}

bool CKVR6Doc::SerializeAllPresets(const std::filesystem::path& path, FileMode mode)
{
    if (mode == FileMode::Store)
        return StoreAllPresets(path);
    const std::optional<Bytes> file = ReadAllPresetsFile(path);
    return file && LoadAllPresetsBytes(*file);
}

Bytes CKVR6Doc::PresetFileBytes()
{
    Bytes file;
    file.reserve(kPresetFileBytes);
    // The transfer thread files replies into the image; take a consistent copy.
    std::lock_guard lock(g_SendLock);
    AppendTag(file);
    m_Data.PackOutputs();
    AppendPreset(file, g_CurrentPreset);
    return file;
}

Bytes CKVR6Doc::AllPresetsFileBytes()
{
    Bytes file;
    file.reserve(kAllPresetsFileBytes);
    std::lock_guard lock(g_SendLock);
    AppendTag(file);
    Append(file, g_SystemBlock, sizeof g_SystemBlock);
    for (auto& bank : g_PresetBanks)
        AppendPreset(file, bank);
    m_Data.PackOutputs();
    AppendPreset(file, g_CurrentPreset);
    Append(file, g_ListenPositions, sizeof g_ListenPositions);
    return file;
}

PresetLoad CKVR6Doc::LoadPresetBytes(std::span<const std::uint8_t> file, OutOfRangeValues outOfRange)
{
    if (!IsValid(file, kPresetFileBytes))
        return {};
    PresetImage preset;
    std::memcpy(&preset, file.data() + kFileTagBytes, sizeof preset);
    RangeFindings findings;
    JudgeSentPreset(preset, 0, findings);
    const PresetLoad load = Judged(findings, outOfRange);
    if (!load)
        return load;
    std::lock_guard lock(g_SendLock);
    g_CurrentPreset = preset;
    m_Data.LoadPresetImage(g_CurrentPreset, -1);
    return load;
}

PresetLoad CKVR6Doc::LoadAllPresetsBytes(std::span<const std::uint8_t> file, OutOfRangeValues outOfRange)
{
    if (!IsValid(file, kAllPresetsFileBytes))
        return {};
    // The file in its records, judged whole before any of them is copied into the image.
    struct AllPresets
    {
        std::uint8_t system[kSystemBlockBytes];
        PresetImage banks[kPresetBanks];
        PresetImage current;
        std::uint8_t positions[kListenPositionBytes];
    };
    static_assert(sizeof(AllPresets) == kAllPresetsFileBytes - kFileTagBytes);
    const auto all = std::make_unique<AllPresets>();
    std::memcpy(all.get(), file.data() + kFileTagBytes, sizeof(AllPresets));
    // In the file's order: the system block, the banks the load downloads, the current preset.
    RangeFindings findings;
    JudgeSystemBlock(all->system, findings);
    for (int bank = 1; bank <= kDevicePresets; ++bank)
        JudgeSentPreset(all->banks[bank - 1], bank, findings);
    JudgeSentPreset(all->current, 0, findings);
    const PresetLoad load = Judged(findings, outOfRange);
    if (!load)
        return load;
    std::lock_guard lock(g_SendLock);
    std::memcpy(g_SystemBlock, all->system, sizeof g_SystemBlock);
    std::copy(std::begin(all->banks), std::end(all->banks), std::begin(g_PresetBanks));
    g_CurrentPreset = all->current;
    std::memcpy(g_ListenPositions, all->positions, sizeof g_ListenPositions);
    m_Data.LoadPresetImage(g_CurrentPreset, -1);
    return load;
}

bool CKVR6Doc::StorePreset(const std::filesystem::path& path)
{
    return WriteFileAtomically(path, PresetFileBytes());
}

bool CKVR6Doc::StoreAllPresets(const std::filesystem::path& path)
{
    return WriteFileAtomically(path, AllPresetsFileBytes());
}
