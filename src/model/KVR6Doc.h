#pragma once

// The document: it owns the model root and reads and writes the two preset file formats, which
// hold the parameter image byte for byte behind a version tag.
//
//   .dsps  tag, g_CurrentPreset                                                 2,248 bytes
//   .dspa  tag, g_SystemBlock, banks 1..20, g_CurrentPreset, g_ListenPositions 46,970 bytes
//
// The tag is written as a short string: one length byte (15), then "QAD-320-PRO-1.0".
// A load checks the tag and the length of the whole layout, then judges the values it would send
// to the amplifier (PresetCheck.h), before it changes anything; bytes after the layout are ignored
// (and not read from a file). Only a regular file is read. A file with values outside their
// ranges loads only when its caller passes the user's yes. A save
// writes a temporary file beside the target and renames it over the target only when every byte
// is on the disk (WriteFileAtomically). Both return false on failure and leave image, model and
// old file as they were; the caller shows its message.
//
// The loaders and writers work on bytes in memory; the file functions read or write the file
// and call them.

#include "KTV_Data.h"
#include "PresetCheck.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

inline constexpr const char* g_FileVersionTag = "QAD-320-PRO-1.0";
constexpr std::size_t kFileTagBytes = 16;
constexpr std::size_t kPresetFileBytes = kFileTagBytes + sizeof(PresetImage);
constexpr std::size_t kAllPresetsFileBytes = kFileTagBytes + kSystemBlockBytes +
                                             kPresetBanks * sizeof(PresetImage) + sizeof(PresetImage) +
                                             kListenPositionBytes;
static_assert(kPresetFileBytes == 2248 && kAllPresetsFileBytes == 46970);

enum class FileMode
{
    Load,
    Store,
};

// Whether a load may take values outside their ranges: only after its user said yes.
enum class OutOfRangeValues
{
    Refuse,
    Load,
};

// What a load did. Refused files changed nothing.
struct PresetLoad
{
    enum Outcome
    {
        Loaded,
        NotAPresetFile, // no regular file, another tag, or shorter than the layout
        OutOfRange,     // refused for the values in `findings`, which a yes would load
    };
    Outcome outcome = NotAPresetFile;
    RangeFindings findings;
    explicit operator bool() const { return outcome == Loaded; }
};

class CKVR6Doc
{
public:
    CKVR6Doc() = default;

    CKTV_Data& GetData() { return m_Data; }

    // A load here refuses values outside their ranges.
    bool SerializePreset(const std::filesystem::path& path, FileMode mode);
    bool SerializeAllPresets(const std::filesystem::path& path, FileMode mode);

    // The first bytes of a regular file, as many as the layout of its kind; nothing when the file
    // cannot be read or is shorter.
    static std::optional<std::vector<std::uint8_t>> ReadPresetFile(const std::filesystem::path& path);
    static std::optional<std::vector<std::uint8_t>> ReadAllPresetsFile(const std::filesystem::path& path);

    // A file's bytes, from its first: loaded into the image and the model when they hold the tag,
    // the whole layout and either the judged values in their ranges or the user's yes.
    PresetLoad LoadPresetBytes(std::span<const std::uint8_t> file,
                               OutOfRangeValues outOfRange = OutOfRangeValues::Refuse);
    PresetLoad LoadAllPresetsBytes(std::span<const std::uint8_t> file,
                                   OutOfRangeValues outOfRange = OutOfRangeValues::Refuse);
    // The bytes a save writes (the model's outputs are packed into the image first).
    std::vector<std::uint8_t> PresetFileBytes();
    std::vector<std::uint8_t> AllPresetsFileBytes();

private:
    bool StorePreset(const std::filesystem::path& path);
    bool StoreAllPresets(const std::filesystem::path& path);

    CKTV_Data m_Data;
};
