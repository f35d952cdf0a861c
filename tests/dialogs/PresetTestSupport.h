#pragma once

// What the preset dialog tests share: a dialog test view that also records the transfer popup,
// presets on the simulated amplifier that differ from each other and from the defaults, the
// comparison of the live image with an amplifier preset, a scratch folder, file bytes laid out by
// hand, and typing as a person does.

#include "DialogTestSupport.h"
#include "DialogTestView.h"

#include "ArtLibrary.h"
#include "DataDefine.h"
#include "KVR6Doc.h"
#include "PresetSlotTargets.h"
#include "ScriptedPorts.h"
#include "SimImage.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace presettest
{
namespace fs = std::filesystem;

constexpr std::uint8_t kKindWrite = 0xB3;
constexpr std::uint8_t kKindRequest = 0xB4;
constexpr std::uint8_t kBankData = 0xAB;
constexpr std::uint8_t kTypeMusic = 2;
constexpr std::uint8_t kTypeOutput = 3;
constexpr std::uint8_t kTypeSystem = 4;
constexpr std::uint8_t kSysPreset = 134;
constexpr std::uint8_t kSysPosition = 64;
constexpr std::size_t kMusicOnByte = 371;

// The view of the dialog tests, which also counts the transfer popup's showing and hiding.
class PresetTestView : public DialogTestView
{
public:
    void ShowTransferPopup(int count, int flag) override
    {
        DialogTestView::ShowTransferPopup(count, flag);
        popupFlags.push_back(flag);
    }
    void HideTransferPopup() override { ++popupHides; }
    void ShowWholePresetName(const QString& name) override
    {
        wholeNames.push_back(name);
        DialogTestView::ShowWholePresetName(name);
    }

    // Connects, reads the device and forgets what that did to the records below.
    bool Connect()
    {
        const bool ok = ConnectAndRead();
        popupFlags.clear();
        popupHides = 0;
        calls.clear();
        return ok;
    }

    std::vector<int> popupFlags;
    int popupHides = 0;
    std::vector<QString> wholeNames;
};

// Every test starts in English with no preset dialog open and ends without an art id asked for
// in vain.
class PresetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetDialogsState();
        ArtLibrary::ForgetMissing();
        static int serial = 0;
        folder = fs::temp_directory_path() /
                 ("qad-preset-tests-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        EXPECT_TRUE(ArtLibrary::MissingIds().empty());
        ResetDialogsState();
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }

    QString Path(const std::string& name) const { return QString::fromStdString((folder / name).string()); }
    // Every entry of the scratch folder, by name.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

inline std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <class T> void Append(std::vector<std::uint8_t>& out, const T& record)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&record);
    out.insert(out.end(), p, p + sizeof record);
}

// The files' version tag: one length byte, then the text.
inline std::vector<std::uint8_t> Tag()
{
    std::vector<std::uint8_t> tag{15};
    for (char c : std::string("QAD-320-PRO-1.0"))
        tag.push_back(static_cast<std::uint8_t>(c));
    return tag;
}

inline std::vector<std::uint8_t> Bytes(const PresetImage& image)
{
    std::vector<std::uint8_t> bytes;
    Append(bytes, image);
    return bytes;
}

// A preset that every field the tests look at tells apart from the others and from a fresh
// device: delays, gains, polarity, a mix level and a band gain per channel, the music input's
// first band.
inline SimPresetImage DistinctPreset(int bank, const std::string& name)
{
    using namespace simimage;
    SimPresetImage image = MakeDefaultPreset(bank, name);
    for (int c = 0; c < simimage::kOutputChannels; ++c)
    {
        std::uint8_t* out = image.data() + OutputOffset(c);
        const int delay = 40 * bank + c;
        out[252] = static_cast<std::uint8_t>(delay & 0xFF);
        out[253] = static_cast<std::uint8_t>(delay >> 8);
        out[250] = static_cast<std::uint8_t>(30 + bank);
        out[251] = 0;
        out[249] = static_cast<std::uint8_t>(bank % 2);
        // Inside every range for the twenty banks and the live preset of an all-presets file.
        out[kMixOffset + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(4 * bank);
        const int gainCode = 610 + 4 * bank + c; // gain code words run 400..800
        out[2] = static_cast<std::uint8_t>(gainCode & 0xFF);
        out[3] = static_cast<std::uint8_t>(gainCode >> 8);
    }
    image[kMusicOffset + 2] = static_cast<std::uint8_t>(190 + bank);
    return image;
}

// Presets 1..6 of the amplifier made distinct, named "Bank n".
inline void MakeDevicePresetsDistinct(SimulatedAmplifier& amp)
{
    for (int n = 1; n <= 6; ++n)
        amp.SetImage(n, DistinctPreset(n, "Bank " + std::to_string(n)));
}

// The records that travel in blocks, as the device holds them: the music input (112 bytes) and
// the six outputs (296 bytes each).
inline std::vector<std::uint8_t> BlockBytes(const std::uint8_t* image)
{
    using namespace simimage;
    std::vector<std::uint8_t> bytes(image + kMusicOffset, image + kMusicOffset + kInputBytes);
    for (int c = 0; c < simimage::kOutputChannels; ++c)
        bytes.insert(bytes.end(), image + OutputOffset(c),
                     image + OutputOffset(c) + simimage::kOutputBlockBytes);
    return bytes;
}
inline std::vector<std::uint8_t> BlockBytes(const SimPresetImage& image)
{
    return BlockBytes(image.data());
}
inline std::vector<std::uint8_t> BlockBytes(const PresetImage& image)
{
    return BlockBytes(reinterpret_cast<const std::uint8_t*>(&image));
}

// The frames the amplifier got since the mark that belong to one bank, status polls left out.
inline std::vector<SimFrame> BankFrames(const DialogTestView& view, int bank)
{
    std::vector<SimFrame> frames;
    for (const SimFrame& f : view.FramesSinceMark())
        if (f.bank == bank && !(f.type == kTypeSystem && f.channel == 3))
            frames.push_back(f);
    return frames;
}

// Frames other than status polls since the mark.
inline std::vector<SimFrame> NonPollFrames(const DialogTestView& view)
{
    std::vector<SimFrame> frames;
    for (const SimFrame& f : view.FramesSinceMark())
        if (!(f.type == kTypeSystem && f.channel == 3))
            frames.push_back(f);
    return frames;
}

// The read requests of one preset: music input, then the six outputs; code 0 files the replies
// into the live image, the bank-data marker into the bank store.
inline std::vector<SimFrame> ExpectedPresetRequests(int bank, std::uint8_t code)
{
    std::vector<SimFrame> frames;
    auto request = [&](std::uint8_t type, std::uint8_t channel)
    {
        SimFrame f;
        f.kind = kKindRequest;
        f.bank = static_cast<std::uint8_t>(bank);
        f.type = type;
        f.channel = channel;
        f.code = code;
        f.payload.assign(8, 0);
        frames.push_back(f);
    };
    request(kTypeMusic, 2);
    for (std::uint8_t c = 0; c < 6; ++c)
        request(kTypeOutput, c);
    return frames;
}

// Everything of the image that the model's windows could change: compared byte for byte.
struct ImageSnapshot
{
    std::vector<std::uint8_t> live, banks, system, positions;

    static ImageSnapshot Take()
    {
        ImageSnapshot s;
        s.live = Bytes(g_CurrentPreset);
        for (const PresetImage& bank : g_PresetBanks)
            Append(s.banks, bank);
        s.system.assign(g_SystemBlock, g_SystemBlock + sizeof g_SystemBlock);
        s.positions.assign(g_ListenPositions, g_ListenPositions + sizeof g_ListenPositions);
        return s;
    }
    bool operator==(const ImageSnapshot&) const = default;
};

// Types text into a widget as a person would: ASCII on the keyboard, anything else as the input
// method commits it.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text)
    {
        if (c.unicode() < 0x80)
        {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(widget, &commit);
    }
}

// A disk image of a one-preset file holding `image`.
inline std::vector<std::uint8_t> PresetFileBytes(const PresetImage& image)
{
    std::vector<std::uint8_t> bytes = Tag();
    Append(bytes, image);
    return bytes;
}
} // namespace presettest
