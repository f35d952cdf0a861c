// The main view's preset file commands (one preset, all presets, the all-presets read for a
// file) against real files and the simulated amplifier.

#include "PresetTestSupport.h"

#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "MessageSink.h"
#include "NameField.h"

#include <QFileInfo>

#include <random>

#include <unistd.h>

namespace
{
using namespace presettest;

class PresetFilesTest : public PresetTest
{
protected:
    // A marker frame after the code under test: once it has arrived, every frame the code queued
    // before it has arrived too.
    static void SendMarkerAndWait(PresetTestView& view)
    {
        view.SendCommand(kSysPosition, 0);
        ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f)
                                      { return f.type == kTypeSystem && f.channel == kSysPosition; }));
    }

    // A preset image from the amplifier's layout, as a file would hold it.
    static PresetImage ImageOf(const SimPresetImage& sim)
    {
        PresetImage image{};
        std::memcpy(&image, sim.data(), sizeof image);
        return image;
    }

    // A whole all-presets file laid out by hand.
    static std::vector<std::uint8_t> AllPresetsFile(const std::uint8_t (&system)[32],
                                                    const std::vector<PresetImage>& banks,
                                                    const PresetImage& live,
                                                    const std::uint8_t (&positions)[50])
    {
        std::vector<std::uint8_t> bytes = Tag();
        bytes.insert(bytes.end(), system, system + 32);
        for (const PresetImage& bank : banks)
            Append(bytes, bank);
        Append(bytes, live);
        bytes.insert(bytes.end(), positions, positions + 50);
        return bytes;
    }
};

TEST_F(PresetFilesTest, SavingOnePresetAppendsTheExtensionUnlessPresentAndNeverAsksForAnExistingFile)
{
    struct Case
    {
        const char* typed;
        const char* written;
        const char* title;
    };
    const Case cases[] = {
        {"b", "b.dsps", "b"},
        {"a.dsps", "a.dsps", "a"},
        {"C.DSPS", "C.DSPS", "C"},
        {"e.Dsps", "e.Dsps", "e"},
        {"d.dsps.bak", "d.dsps.bak.dsps", "d.dsps.bak"},
    };
    PresetTestView view;
    WriteBytes(folder / "a.dsps", {1, 2, 3});
    // The music input is off in the model; every written preset has it on.
    g_CurrentPreset.music.inputOn = 0;
    ScriptedFileDialogs files;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        files.Answer({Path(c.typed)});
        ASSERT_EQ(view.DoSavePresetFile(), 1);
        const FileDialogPort::Request& asked = files.requests.back();
        EXPECT_FALSE(asked.open);
        EXPECT_TRUE(asked.confirmOverwrite);
        EXPECT_TRUE(asked.filter.contains(QStringLiteral("*.dsps")));
        EXPECT_EQ(asked.initialPath, CViewServices::DataFolder());

        PresetImage expected = g_CurrentPreset;
        EXPECT_EQ(expected.music.inputOn, 1);
        EXPECT_EQ(ReadBytes(folder / c.written), PresetFileBytes(expected));
        EXPECT_EQ(view.presetName.toStdString(), c.title);
    }
    EXPECT_EQ(FolderEntries(),
              (std::vector<std::string>{"C.DSPS", "a.dsps", "b.dsps", "d.dsps.bak.dsps", "e.Dsps"}));
}

TEST_F(PresetFilesTest, ASaveThatCannotBeWrittenShowsItsMessageAndKeepsWhatWasThere)
{
    PresetTestView view;
    WriteBytes(folder / "plain-file", {7});
    fs::create_directories(folder / "taken.dsps" / "inside");
    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;
    struct Case
    {
        int language;
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {0, "plain-file/x.dsps", "Save MusicFile Error!"},
        {1, "plain-file/x", "保存音乐文件错误!"},
        {0, "taken.dsps", "Save MusicFile Error!"},
        {0, "missing-folder/x.dsps", "Save MusicFile Error!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        g_MsgLanguage = c.language;
        files.Answer({Path(c.path)});
        view.calls.clear();
        EXPECT_EQ(view.DoSavePresetFile(), 0);
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown.back().text.toStdString(), c.message);
        EXPECT_EQ(view.Count("ShowPresetName"), 0);
    }
    EXPECT_EQ(ReadBytes(folder / "plain-file"), std::vector<std::uint8_t>{7});
    EXPECT_TRUE(fs::is_directory(folder / "taken.dsps" / "inside"));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"plain-file", "taken.dsps"}));
}

TEST_F(PresetFilesTest, CancelledFileDialogsDoNothing)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;
    const ImageSnapshot before = ImageSnapshot::Take();
    view.calls.clear();
    view.MarkFrames();
    EXPECT_EQ(view.DoLoadPresetFile(), 0);
    EXPECT_EQ(view.DoSavePresetFile(), 0);
    EXPECT_EQ(view.DoLoadAllPresetsFile(), 0);
    EXPECT_EQ(view.UploadAllToFile(), 0);
    EXPECT_EQ(files.requests.size(), 4u);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(view.popupFlags.empty());
    SendMarkerAndWait(view);
    EXPECT_EQ(NonPollFrames(view).size(), 1u);
    EXPECT_EQ(ImageSnapshot::Take(), before);
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(PresetFilesTest, LoadingOnePresetSendsItWithTheOutputsMutedAroundItAndTheAmplifierHoldsIt)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    PresetImage file = ImageOf(DistinctPreset(3, "From file"));
    for (OutputRecord& out : file.outputs)
        out.mute = 1;
    WriteBytes(folder / "club.dsps", PresetFileBytes(file));
    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;
    files.Answer({Path("club.dsps")});
    view.calls.clear();
    view.MarkFrames();

    ASSERT_EQ(view.DoLoadPresetFile(), 1);
    EXPECT_TRUE(files.requests.back().open);
    EXPECT_TRUE(files.requests.back().filter.contains(QStringLiteral("*.dsps")));
    EXPECT_EQ(Bytes(g_CurrentPreset), Bytes(file));
    EXPECT_EQ(view.GetModel()->GetOutData(2)->GetDelay(), 40 * 3 + 2);
    EXPECT_EQ(view.presetName, QStringLiteral("club"));
    EXPECT_EQ(view.Count("RefreshAll"), 1);
    EXPECT_EQ(view.Count("ShowConnectFailure"), 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(view.popupFlags, std::vector<int>{1});

    // 6 mutes, the name, the music block, 6 output blocks, 6 restores: 20 frames.
    ASSERT_TRUE(view.WaitForFrame(
        [](const SimFrame& f)
        { return f.kind == kKindWrite && f.code == 31 && f.channel == 5 && f.payload[0] == 1; }));
    const std::vector<SimFrame> frames = NonPollFrames(view);
    ASSERT_EQ(frames.size(), 20u);
    for (int c = 0; c < 6; ++c)
    {
        const SimFrame& mute = frames[static_cast<std::size_t>(c)];
        EXPECT_EQ(mute.type, kTypeOutput);
        EXPECT_EQ(mute.channel, c);
        EXPECT_EQ(mute.code, 31);
        EXPECT_EQ(mute.payload.at(0), 0) << "channel " << c << " is muted first";
        const SimFrame& restore = frames[static_cast<std::size_t>(14 + c)];
        EXPECT_EQ(restore.code, 31);
        EXPECT_EQ(restore.payload.at(0), 1) << "channel " << c << " gets its sound back";
    }
    EXPECT_EQ(frames[6].type, kTypeSystem);
    EXPECT_EQ(frames[6].channel, kSysPreset);
    EXPECT_EQ(frames[6].bank, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(frames[6].payload.begin(), frames[6].payload.begin() + 15),
              std::vector<std::uint8_t>(file.name, file.name + 15));
    EXPECT_EQ(frames[7].type, kTypeMusic);
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ(frames[static_cast<std::size_t>(8 + c)].channel, c);
        EXPECT_EQ(frames[static_cast<std::size_t>(8 + c)].payload.at(248), 0) << "blocks go out muted";
    }
    view.PumpUntil([&] { return view.popupHides > 0; });
    EXPECT_EQ(BlockBytes(view.amp.Image(0)), BlockBytes(file));
}

TEST_F(PresetFilesTest, LoadingAllPresetsSendsTheLiveImageThePositionAndTheSixPresets)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    std::uint8_t system[32];
    std::memcpy(system, g_SystemBlock, sizeof system);
    system[24] = 0x55;
    std::vector<PresetImage> banks;
    for (int n = 1; n <= 20; ++n)
        banks.push_back(ImageOf(DistinctPreset(n, "File " + std::to_string(n))));
    const PresetImage live = ImageOf(DistinctPreset(9, "Live"));
    std::uint8_t positions[50] = {};
    positions[0] = 12;
    positions[48] = 7; // no such position: limited to the last one
    WriteBytes(folder / "everything.sxba", AllPresetsFile(system, banks, live, positions));

    ScriptedFileDialogs files;
    files.Answer({Path("everything.sxba")});
    view.calls.clear();
    view.MarkFrames();
    ASSERT_EQ(view.DoLoadAllPresetsFile(), 1);
    EXPECT_TRUE(files.requests.back().filter.contains(QStringLiteral("*.sxba")));
    EXPECT_EQ(Bytes(g_CurrentPreset), Bytes(live));
    EXPECT_EQ(std::vector<std::uint8_t>(g_SystemBlock, g_SystemBlock + 32),
              std::vector<std::uint8_t>(system, system + 32));
    EXPECT_EQ(g_ListenPositions[0], 12);
    EXPECT_EQ(g_ListenPositions[kListenCurrentByte], 3);
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"SelectListeningPosition(0,0)", "RefreshAll", "ShowPresetName"}));
    EXPECT_EQ(view.presetName, QStringLiteral("everything"));
    EXPECT_EQ(view.popupFlags, std::vector<int>{1});

    ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f)
                                  { return f.bank == 6 && f.type == kTypeOutput && f.channel == 5; }));
    const std::vector<SimFrame> frames = NonPollFrames(view);
    ASSERT_EQ(frames.size(), 7u + 1u + 6u * 8u);
    EXPECT_EQ(frames[7].channel, kSysPosition);
    for (int n = 1; n <= 6; ++n)
    {
        const SimFrame& name = frames[static_cast<std::size_t>(8 * n)];
        EXPECT_EQ(name.channel, kSysPreset);
        EXPECT_EQ(name.bank, n);
        EXPECT_EQ(BlockBytes(view.amp.Image(n)), BlockBytes(banks[static_cast<std::size_t>(n - 1)])) << n;
        const SimPresetImage device = view.amp.Image(n);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(device.data()), 6), "File " + std::to_string(n));
    }
    EXPECT_EQ(BlockBytes(view.amp.Image(0)), BlockBytes(live));
}

TEST_F(PresetFilesTest, BadFilesShowTheMessageAndChangeNothing)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    // The program's own files of what the amplifier holds: each bad kind below damages one.
    const std::vector<std::uint8_t> onePreset = view.GetDocument()->PresetFileBytes();
    const std::vector<std::uint8_t> allPresets = view.GetDocument()->AllPresetsFileBytes();

    struct Kind
    {
        const char* name;
        std::function<void(const fs::path&, const std::vector<std::uint8_t>&)> make;
    };
    const Kind kinds[] = {
        {"empty", [](const fs::path& p, const std::vector<std::uint8_t>&) { WriteBytes(p, {}); }},
        {"truncated", [](const fs::path& p, const std::vector<std::uint8_t>& good)
         { WriteBytes(p, std::vector<std::uint8_t>(good.begin(), good.end() - 1)); }},
        {"tag in other letters",
         [](const fs::path& p, const std::vector<std::uint8_t>& good)
         {
             std::vector<std::uint8_t> bad = good;
             bad[1] = 'q';
             WriteBytes(p, bad);
         }},
        {"tag of another length",
         [](const fs::path& p, const std::vector<std::uint8_t>& good)
         {
             std::vector<std::uint8_t> bad = good;
             bad[0] = 14;
             WriteBytes(p, bad);
         }},
        {"random bytes after the tag",
         [](const fs::path& p, const std::vector<std::uint8_t>& good)
         {
             std::vector<std::uint8_t> bad = good;
             std::mt19937 random(static_cast<unsigned>(good.size()));
             for (std::size_t i = Tag().size(); i < bad.size(); ++i)
                 bad[i] = static_cast<std::uint8_t>(random());
             WriteBytes(p, bad);
         }},
        {"a channel gain no window makes",
         [](const fs::path& p, const std::vector<std::uint8_t>& good)
         {
             // CH2's gain word in the live preset, the last record but the positions of either kind.
             std::vector<std::uint8_t> bad = good;
             const std::size_t live =
                 good.size() == kPresetFileBytes ? Tag().size() : good.size() - 50 - sizeof(PresetImage);
             const std::size_t gain =
                 live + offsetof(PresetImage, outputs) + sizeof(OutputRecord) + offsetof(OutputRecord, gain);
             bad[gain] = 0x65; // 57701: 0xE165
             bad[gain + 1] = 0xE1;
             WriteBytes(p, bad);
         }},
        {"a folder", [](const fs::path& p, const std::vector<std::uint8_t>&) { fs::create_directory(p); }},
        {"a link to nothing", [](const fs::path& p, const std::vector<std::uint8_t>&)
         { fs::create_symlink(p.string() + ".gone", p); }},
        {"unreadable", [](const fs::path& p, const std::vector<std::uint8_t>&)
         { fs::create_symlink("/proc/self/mem", p); }},
    };
    struct Command
    {
        const char* extension;
        int (CViewServices::*run)();
        const std::vector<std::uint8_t>* good;
        const char* english;
        const char* chinese;
    };
    const Command commands[] = {
        {".dsps", &CViewServices::DoLoadPresetFile, &onePreset, "error for file!", "文件错误!"},
        {".sxba", &CViewServices::DoLoadAllPresetsFile, &allPresets, "Read all MusicFile Error",
         "读所有音乐文件错误!"},
    };

    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;
    int serial = 0;
    for (const Command& command : commands)
    {
        for (const Kind& kind : kinds)
        {
            for (int language : {0, 1})
            {
                SCOPED_TRACE(std::string(kind.name) + command.extension + (language ? " zh" : " en"));
                const fs::path path = folder / ("bad" + std::to_string(++serial) + command.extension);
                kind.make(path, *command.good);
                g_MsgLanguage = language;
                files.Answer({QString::fromStdString(path.string())});
                const ImageSnapshot before = ImageSnapshot::Take();
                view.calls.clear();
                view.MarkFrames();
                const std::size_t boxesBefore = boxes.shown.size();

                EXPECT_EQ((view.*command.run)(), 0);
                ASSERT_EQ(boxes.shown.size(), boxesBefore + 1);
                EXPECT_EQ(boxes.shown.back().text.toStdString(),
                          language ? command.chinese : command.english);
                EXPECT_TRUE(view.calls.empty());
                EXPECT_EQ(ImageSnapshot::Take(), before);
                SendMarkerAndWait(view);
                EXPECT_EQ(NonPollFrames(view).size(), 1u) << "nothing but the marker was sent";
            }
        }
    }
}

// What the program writes of a device read, as a user saves it, loads back and goes to the amplifier.
TEST_F(PresetFilesTest, TheProgramsOwnFilesOfADeviceReadLoadBackAndAreSent)
{
    PresetTestView view;
    MakeDevicePresetsDistinct(view.amp);
    ASSERT_TRUE(view.Connect());
    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;
    files.Answer({Path("read"), Path("all")});
    ASSERT_EQ(view.DoSavePresetFile(), 1);
    ASSERT_EQ(view.UploadAllToFile(), 1);
    ASSERT_TRUE(view.PumpUntil([&] { return fs::exists(folder / "all.sxba"); }));

    files.Answer({Path("read.dsps")});
    view.MarkFrames();
    EXPECT_EQ(view.DoLoadPresetFile(), 1);
    ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f) { return f.type == kTypeOutput && f.channel == 5; }));

    files.Answer({Path("all.sxba")});
    view.MarkFrames();
    EXPECT_EQ(view.DoLoadAllPresetsFile(), 1);
    ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f)
                                  { return f.bank == 6 && f.type == kTypeOutput && f.channel == 5; }));
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(BlockBytes(view.amp.Image(n)), BlockBytes(DistinctPreset(n, ""))) << "preset " << n;
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PresetFilesTest, AFileWithoutReadPermissionIsRefused)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    PresetTestView view;
    WriteBytes(folder / "locked.dsps", PresetFileBytes(g_CurrentPreset));
    fs::permissions(folder / "locked.dsps", fs::perms::none);
    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;
    files.Answer({Path("locked.dsps")});
    const ImageSnapshot before = ImageSnapshot::Take();
    EXPECT_EQ(view.DoLoadPresetFile(), 0);
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{QStringLiteral("error for file!")});
    EXPECT_EQ(ImageSnapshot::Take(), before);
}

TEST_F(PresetFilesTest, WithoutADeviceFilesStillLoadAndSaveAndNothingIsSent)
{
    PresetTestView view;
    const PresetImage one = ImageOf(DistinctPreset(4, "Offline"));
    WriteBytes(folder / "one.dsps", PresetFileBytes(one));
    std::uint8_t system[32] = {};
    std::uint8_t positions[50] = {};
    std::vector<PresetImage> banks;
    for (int n = 1; n <= 20; ++n)
        banks.push_back(ImageOf(DistinctPreset(n, "Away " + std::to_string(n))));
    WriteBytes(folder / "all.sxba", AllPresetsFile(system, banks, one, positions));
    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;

    files.Answer({Path("one.dsps")});
    EXPECT_EQ(view.DoLoadPresetFile(), 1);
    EXPECT_EQ(Bytes(g_CurrentPreset), Bytes(one));
    EXPECT_EQ(view.GetModel()->GetOutData(5)->GetDelay(), 40 * 4 + 5);
    EXPECT_EQ(view.Count("ShowConnectFailure"), 1);

    view.calls.clear();
    files.Answer({Path("all.sxba")});
    EXPECT_EQ(view.DoLoadAllPresetsFile(), 1);
    EXPECT_EQ(Bytes(g_PresetBanks[2]), Bytes(banks[2]));
    EXPECT_EQ(view.Count("ShowConnectFailure"), 0) << "an all-presets load without a device says nothing";

    view.calls.clear();
    const std::size_t asked = files.requests.size();
    EXPECT_EQ(view.UploadAllToFile(), 0);
    EXPECT_EQ(view.Count("ShowConnectFailure"), 1);
    EXPECT_EQ(files.requests.size(), asked) << "no file is asked for without a device";

    files.Answer({Path("kept")});
    EXPECT_EQ(view.DoSavePresetFile(), 1);
    EXPECT_EQ(ReadBytes(folder / "kept.dsps").size(), kPresetFileBytes);

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(view.popupFlags.empty());
    EXPECT_EQ(view.amp.ReceivedFrameCount(), 0u);
}

// A file loaded and saved again is the same file: channel names of eight characters from a file
// go back unchanged and without a message.
TEST_F(PresetFilesTest, AOnePresetFileRoundTripsByteForByte)
{
    PresetTestView view;
    std::vector<std::string> messages;
    SetMessageSink([&](const std::string& text) { messages.push_back(text); });
    PresetImage file = ImageOf(DistinctPreset(5, "Round trip"));
    const char* names[6] = {"FrontL12", "Rear R", "Sub", "CentreHi", "A", "Twelve"};
    for (int c = 0; c < 6; ++c)
    {
        std::memset(file.outputs[c].name, 0, sizeof file.outputs[c].name);
        std::memcpy(file.outputs[c].name, names[c], std::strlen(names[c]));
    }
    WriteBytes(folder / "trip.dsps", PresetFileBytes(file));
    ScriptedFileDialogs files;
    files.Answer({Path("trip.dsps"), Path("again")});
    ASSERT_EQ(view.DoLoadPresetFile(), 1);
    ASSERT_EQ(view.DoSavePresetFile(), 1);
    SetMessageSink(nullptr);
    const std::vector<std::uint8_t> again = ReadBytes(folder / "again.dsps");
    const std::vector<std::uint8_t> original = ReadBytes(folder / "trip.dsps");
    ASSERT_EQ(again.size(), original.size());
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i], original[i]) << "file offset " << i;
    EXPECT_TRUE(messages.empty());
}

// The read of presets 1..6 for an all-presets file: 42 requests in order, and a file that holds
// the amplifier's presets, compared with one laid out here.
TEST_F(PresetFilesTest, SavingAllPresetsReadsTheDeviceThenWritesTheFile)
{
    PresetTestView view;
    MakeDevicePresetsDistinct(view.amp);
    ASSERT_TRUE(view.Connect());
    // What the file's other parts hold: the banks as they are now (names from the device), the
    // live image packed.
    std::vector<PresetImage> banks(g_PresetBanks, g_PresetBanks + kPresetBanks);
    view.GetModel()->PackOutputs();
    PresetImage live = g_CurrentPreset;

    ScriptedFileDialogs files;
    files.Answer({Path("all")});
    view.calls.clear();
    view.MarkFrames();
    ASSERT_EQ(view.UploadAllToFile(), 1);
    EXPECT_FALSE(files.requests.back().open);
    EXPECT_EQ(g_AllPresetsPath, (folder / "all.sxba").string());
    EXPECT_EQ(g_AllPresetsTitle, "all");
    EXPECT_EQ(view.popupFlags, std::vector<int>{1});
    ASSERT_TRUE(view.PumpUntil([&] { return fs::exists(folder / "all.sxba"); }));

    std::vector<SimFrame> requests;
    for (const SimFrame& f : NonPollFrames(view))
        requests.push_back(f);
    std::vector<SimFrame> expected;
    for (int n = 1; n <= 6; ++n)
        for (const SimFrame& f : ExpectedPresetRequests(n, kBankData))
            expected.push_back(f);
    ASSERT_EQ(requests.size(), 42u);
    EXPECT_EQ(requests, expected);
    const std::vector<std::uint8_t> first = EncodeSimFrame(requests.front());
    EXPECT_EQ(std::vector<std::uint8_t>(first.begin() + 4, first.begin() + 10),
              (std::vector<std::uint8_t>{0xB4, 0x01, 0x01, 0x02, 0x02, 0xAB}));
    EXPECT_EQ(first.size(), 24u);
    EXPECT_EQ(first[22], 0x17);
    EXPECT_EQ(first[23], 0xAA);

    for (int n = 1; n <= 6; ++n)
    {
        const SimPresetImage device = view.amp.Image(n);
        auto* bank = reinterpret_cast<std::uint8_t*>(&banks[static_cast<std::size_t>(n - 1)]);
        std::copy(device.begin() + simimage::kMusicOffset,
                  device.begin() + simimage::kMusicOffset + simimage::kInputBytes,
                  bank + simimage::kMusicOffset);
        for (int c = 0; c < 6; ++c)
            std::copy(device.begin() + simimage::OutputOffset(c),
                      device.begin() + simimage::OutputOffset(c) + simimage::kOutputBlockBytes,
                      bank + simimage::OutputOffset(c));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bank), 6), "Bank " + std::to_string(n));
    }
    for (PresetImage& bank : banks)
        reinterpret_cast<std::uint8_t*>(&bank)[kMusicOnByte] = 1;
    reinterpret_cast<std::uint8_t*>(&live)[kMusicOnByte] = 1;
    std::uint8_t system[32];
    std::memcpy(system, g_SystemBlock, sizeof system);
    const SimSystemBlock deviceSystem = view.amp.SystemBlock();
    EXPECT_TRUE(std::equal(deviceSystem.begin(), deviceSystem.begin() + 20, system));
    std::uint8_t positions[50];
    std::memcpy(positions, g_ListenPositions, sizeof positions);

    EXPECT_EQ(ReadBytes(folder / "all.sxba"), AllPresetsFile(system, banks, live, positions));
    EXPECT_EQ(view.presetName, QStringLiteral("all"));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"all.sxba"});
}

TEST_F(PresetFilesTest, ADisconnectDuringTheAllPresetsReadLeavesNoFileAndHidesThePopup)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    ScriptedFileDialogs files;
    files.Answer({Path("never.sxba")});
    // The amplifier stops answering at the third request of preset 1.
    view.amp.InjectFaultAt(SimFault::Silent, kTypeOutput, 1);
    ASSERT_EQ(view.UploadAllToFile(), 1);
    ASSERT_TRUE(view.PumpUntil([&] { return view.m_bConnected == 0; }));
    view.Pump();
    EXPECT_GE(view.popupHides, 1);
    EXPECT_EQ(view.Count("ShowConnectFailure"), 1);
    EXPECT_EQ(g_TransferActive.load(), 0);
    EXPECT_TRUE(FolderEntries().empty()) << "no file, no temporary file";
}

TEST_F(PresetFilesTest, AnAllPresetsFileThatCannotBeWrittenShowsItsMessage)
{
    PresetTestView view;
    ScriptedMessageBoxes boxes;
    for (int language : {0, 1})
    {
        g_MsgLanguage = language;
        g_AllPresetsPath = (folder / "no-such-folder" / "all.dspa").string();
        g_AllPresetsTitle = "all";
        view.SaveAllPresetsFile();
    }
    EXPECT_EQ(boxes.Texts(),
              (std::vector<QString>{QStringLiteral("save File Error!"), QStringLiteral("保存文件错误!")}));
    EXPECT_EQ(view.Count("ShowPresetName"), 0);
    EXPECT_TRUE(FolderEntries().empty());
}
// The live preset's name shows whole: a name field holds 15 characters, more than the 13 that a
// file title shows.
TEST_F(PresetFilesTest, TheCurrentPresetNameShowsAllFifteenCharacters)
{
    PresetTestView view;
    std::memcpy(g_CurrentPreset.name, "ABCDEFGHIJKLMNO", 16);
    view.ShowCurrentPresetName();
    EXPECT_EQ(view.wholeNames, std::vector<QString>{QStringLiteral("ABCDEFGHIJKLMNO")});
    CopyStringToField(g_CurrentPreset.name, 16, Utf8ToGbk("  现场音乐  "));
    view.ShowCurrentPresetName();
    EXPECT_EQ(view.wholeNames.back(), QStringLiteral("现场音乐"));
}
} // namespace
