#pragma once

// The document: it owns the model root and reads and writes the two preset file formats, which
// hold the parameter image byte for byte behind a version tag.
//
//   .dsps  tag, g_CurrentPreset                                                 2,248 bytes
//   .dspa  tag, g_SystemBlock, banks 1..20, g_CurrentPreset, g_ListenPositions 46,970 bytes
//
// The tag is written as a short string: one length byte (15), then "QAD-320-PRO-1.0".
// A load reads and checks the whole file before it changes anything; a save writes a temporary
// file beside the target and renames it over the target only when every byte is written. Both
// return false on failure and leave image, model and old file as they were; the caller shows its
// message.

#include "KTV_Data.h"

#include <filesystem>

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

class CKVR6Doc
{
public:
    CKVR6Doc() = default;

    CKTV_Data& GetData() { return m_Data; }

    bool SerializePreset(const std::filesystem::path& path, FileMode mode);
    bool SerializeAllPresets(const std::filesystem::path& path, FileMode mode);

private:
    bool StorePreset(const std::filesystem::path& path);
    bool LoadPreset(const std::filesystem::path& path);
    bool StoreAllPresets(const std::filesystem::path& path);
    bool LoadAllPresets(const std::filesystem::path& path);

    CKTV_Data m_Data;
};
