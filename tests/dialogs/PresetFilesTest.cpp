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

// Adds helpers shared by the tests below: a way to know when queued frames have all arrived, and
// builders for preset images and hand-laid all-presets files that the program's output is checked
// against.
class PresetFilesTest : public PresetTest
{
protected:
    // A marker frame after the code under test: once it has arrived, every frame the code queued
    // before it has arrived too.
    static void SendMarkerAndWait(PresetTestView& view)
    {
        // The position command is the marker, and the wait matches exactly that system frame, so
        // earlier frames of other kinds cannot end the wait.
        view.SendCommand(kSysPosition, 0);
        ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f)
                                      { return f.type == kTypeSystem && f.channel == kSysPosition; }));
    }

    // A preset image from the amplifier's layout, as a file would hold it.
    static PresetImage ImageOf(const SimPresetImage& sim)
    {
        PresetImage image{};
        // Copies the first sizeof(PresetImage) bytes of the simulator's image, which must be at
        // least that long.
        std::memcpy(&image, sim.data(), sizeof image);
        return image;
    }

    // A whole all-presets file laid out by hand.
    static std::vector<std::uint8_t> AllPresetsFile(const std::uint8_t (&system)[32],
                                                    const std::vector<PresetImage>& banks,
                                                    const PresetImage& live,
                                                    const std::uint8_t (&positions)[50])
    {
        // The layout is the tag, the 32-byte system block, each bank in order, the live image, and
        // then the 50 listening-position bytes. CurrentAt and BankAt below read files with this
        // same layout.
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
    // Case by case: an extension is added only when the name does not already end in ".dsps" in
    // any letter case. "d.dsps.bak" gets one, because ".dsps" is not its ending. The title is the
    // name without that ending.
    const Case cases[] = {
        {"b", "b.dsps", "b"},
        {"a.dsps", "a.dsps", "a"},
        {"C.DSPS", "C.DSPS", "C"},
        {"e.Dsps", "e.Dsps", "e"},
        {"d.dsps.bak", "d.dsps.bak.dsps", "d.dsps.bak"},
    };
    PresetTestView view;
    // a.dsps already exists with three bytes, so its case shows the save replaces it with no
    // question from the program; the only overwrite question is the one left to the dialog through
    // confirmOverwrite.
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

        // Copied after the save, and expected to have the music input on, so the save turns it on
        // in the model as well as in the file.
        PresetImage expected = g_CurrentPreset;
        EXPECT_EQ(expected.music.inputOn, 1);
        EXPECT_EQ(ReadBytes(folder / c.written), PresetFileBytes(expected));
        EXPECT_EQ(view.presetName.toStdString(), c.title);
    }
    // Exactly the five written files remain: nothing temporary and no extra copy.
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
    // Each path cannot be written for a different reason: a folder step through an ordinary file,
    // a name already used by a folder, and a folder that does not exist. The second case also
    // checks the Chinese message.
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
        // Cleared for each case, so the Count below sees only this save.
        view.calls.clear();
        EXPECT_EQ(view.DoSavePresetFile(), 0);
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown.back().text.toStdString(), c.message);
        EXPECT_EQ(view.Count("ShowPresetName"), 0);
    }
    // A failed save leaves the ordinary file, the folder and its contents as they were, and
    // creates nothing beside them.
    EXPECT_EQ(ReadBytes(folder / "plain-file"), std::vector<std::uint8_t>{7});
    EXPECT_TRUE(fs::is_directory(folder / "taken.dsps" / "inside"));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"plain-file", "taken.dsps"}));
}

TEST_F(PresetFilesTest, CancelledFileDialogsDoNothing)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    // No answer is queued, so every dialog these commands open comes back cancelled.
    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;
    const ImageSnapshot before = ImageSnapshot::Take();
    view.calls.clear();
    view.MarkFrames();
    EXPECT_EQ(view.DoLoadPresetFile(), 0);
    EXPECT_EQ(view.DoSavePresetFile(), 0);
    EXPECT_EQ(view.DoLoadAllPresetsFile(), 0);
    EXPECT_EQ(view.UploadAllToFile(), 0);
    // Four requests: each command, UploadAllToFile included since the view is connected, asks for
    // a file exactly once.
    EXPECT_EQ(files.requests.size(), 4u);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(view.popupFlags.empty());
    SendMarkerAndWait(view);
    // The marker is the only frame other than status polls, so no command sent anything.
    EXPECT_EQ(NonPollFrames(view).size(), 1u);
    EXPECT_EQ(ImageSnapshot::Take(), before);
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(PresetFilesTest, LoadingOnePresetSendsItWithTheOutputsMutedAroundItAndTheAmplifierHoldsIt)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    PresetImage file = ImageOf(DistinctPreset(3, "From file"));
    // Every output in the file is unmuted (mute 1 in this record), which lets the frames below
    // show that the load mutes around the download.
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
    // The test expects DistinctPreset(n, ...) to put 40 * n + channel in each delay, so channel 2
    // of preset 3 holds 122.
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
    // Frames 0 to 5 mute the six outputs, 6 carries the name for bank 0, 7 the music block, 8 to
    // 13 the output blocks, and 14 to 19 restore the sound.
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
        // Byte 248 of each output block is zero in the frame sent, even though the file holds 1
        // there.
        EXPECT_EQ(frames[static_cast<std::size_t>(8 + c)].payload.at(248), 0) << "blocks go out muted";
    }
    // The amplifier's image is compared only once the popup has been hidden.
    view.PumpUntil([&] { return view.popupHides > 0; });
    EXPECT_EQ(BlockBytes(view.amp.Image(0)), BlockBytes(file));
}

TEST_F(PresetFilesTest, LoadingAllPresetsSendsTheLiveImageThePositionAndTheSixPresets)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    std::uint8_t system[32];
    std::memcpy(system, g_SystemBlock, sizeof system);
    // One system byte is changed so the check below shows the system block was taken from the
    // file.
    system[24] = 0x55;
    std::vector<PresetImage> banks;
    // The file holds 20 banks, but only the first six go to the amplifier.
    for (int n = 1; n <= 20; ++n)
        banks.push_back(ImageOf(DistinctPreset(n, "File " + std::to_string(n))));
    const PresetImage live = ImageOf(DistinctPreset(9, "Live"));
    std::uint8_t positions[50] = {};
    positions[0] = 12;
    // The file's 7 is expected to become 3, the last position that exists.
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
    // The live image takes seven frames, index 7 is the position frame, and each preset then takes
    // eight frames beginning with its name at index 8 * n. Presets 1 to 6 give 48.
    ASSERT_EQ(frames.size(), 7u + 1u + 6u * 8u);
    EXPECT_EQ(frames[7].channel, kSysPosition);
    for (int n = 1; n <= 6; ++n)
    {
        const SimFrame& name = frames[static_cast<std::size_t>(8 * n)];
        EXPECT_EQ(name.channel, kSysPreset);
        EXPECT_EQ(name.bank, n);
        EXPECT_EQ(BlockBytes(view.amp.Image(n)), BlockBytes(banks[static_cast<std::size_t>(n - 1)])) << n;
        const SimPresetImage device = view.amp.Image(n);
        // "File n" is six characters for n up to 9, so the first six bytes hold the whole name.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(device.data()), 6), "File " + std::to_string(n));
    }
    EXPECT_EQ(BlockBytes(view.amp.Image(0)), BlockBytes(live));
}

TEST_F(PresetFilesTest, BadFilesShowTheMessageAndChangeNothing)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    // The program's own files of what the amplifier holds: each bad kind below damages one, or is no
    // file of the kind at all.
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
                // A new serial number for each run keeps a path made by an earlier kind, such as a
                // folder or a link, from being reused.
                const fs::path path = folder / ("bad" + std::to_string(++serial) + command.extension);
                kind.make(path, *command.good);
                g_MsgLanguage = language;
                files.Answer({QString::fromStdString(path.string())});
                const ImageSnapshot before = ImageSnapshot::Take();
                view.calls.clear();
                view.MarkFrames();
                const std::size_t boxesBefore = boxes.shown.size();

                // Calls the command through a member pointer, so one loop covers both loads.
                EXPECT_EQ((view.*command.run)(), 0);
                ASSERT_EQ(boxes.shown.size(), boxesBefore + 1);
                EXPECT_EQ(boxes.shown.back().text.toStdString(),
                          language ? command.chinese : command.english);
                EXPECT_TRUE(view.calls.empty());
                EXPECT_EQ(ImageSnapshot::Take(), before);
                SendMarkerAndWait(view);
                // Beyond the message, a refused file must leave the calls, the images and the link
                // untouched.
                EXPECT_EQ(NonPollFrames(view).size(), 1u) << "nothing but the marker was sent";
            }
        }
    }
}

// What the program writes of a device read, as a user saves it, loads back and goes to the amplifier.
TEST_F(PresetFilesTest, TheProgramsOwnFilesOfADeviceReadLoadBackAndAreSent)
{
    PresetTestView view;
    // The device's presets are made distinct before connecting, so the read on connect brings them
    // into the program.
    MakeDevicePresetsDistinct(view.amp);
    ASSERT_TRUE(view.Connect());
    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;
    // Both names are queued together: the preset save takes the first and the all-presets save the
    // second.
    files.Answer({Path("read"), Path("all")});
    ASSERT_EQ(view.DoSavePresetFile(), 1);
    ASSERT_EQ(view.UploadAllToFile(), 1);
    // The all-presets file is written only after the device read finishes, so the test waits for
    // the file.
    ASSERT_TRUE(view.PumpUntil([&] { return fs::exists(folder / "all.sxba"); }));

    files.Answer({Path("read.dsps")});
    view.MarkFrames();
    EXPECT_EQ(view.DoLoadPresetFile(), 1);
    // Each load is allowed to finish sending, up to its last output frame, before the next one
    // starts.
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
    // Permissions do not stop the superuser, so the refused read cannot be shown there.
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
    // Only the English text is expected, since the test never sets a language.
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{QStringLiteral("error for file!")});
    EXPECT_EQ(ImageSnapshot::Take(), before);
}

TEST_F(PresetFilesTest, WithoutADeviceFilesStillLoadAndSaveAndNothingIsSent)
{
    // No Connect: the amplifier is never linked.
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
    // A one-preset load without a device still changes the model, then reports once that it could
    // not connect.
    EXPECT_EQ(view.Count("ShowConnectFailure"), 1);

    view.calls.clear();
    files.Answer({Path("all.sxba")});
    EXPECT_EQ(view.DoLoadAllPresetsFile(), 1);
    // The third bank of the file reaches the program's third bank even though nothing is sent.
    EXPECT_EQ(Bytes(g_PresetBanks[2]), Bytes(banks[2]));
    EXPECT_EQ(view.Count("ShowConnectFailure"), 0) << "an all-presets load without a device says nothing";

    view.calls.clear();
    const std::size_t asked = files.requests.size();
    EXPECT_EQ(view.UploadAllToFile(), 0);
    EXPECT_EQ(view.Count("ShowConnectFailure"), 1);
    // The all-presets save needs the device read, so without a device it fails before any dialog
    // is opened.
    EXPECT_EQ(files.requests.size(), asked) << "no file is asked for without a device";

    files.Answer({Path("kept")});
    EXPECT_EQ(view.DoSavePresetFile(), 1);
    EXPECT_EQ(ReadBytes(folder / "kept.dsps").size(), kPresetFileBytes);

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(view.popupFlags.empty());
    // Not one frame reached the simulated amplifier in the whole test.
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
    // Names of eight characters are included, zero-padded to the field, and they must come back
    // with no message.
    const char* names[6] = {"FrontL12", "Rear R", "Sub", "CentreHi", "A", "Twelve"};
    for (int c = 0; c < 6; ++c)
    {
        std::memset(file.outputs[c].name, 0, sizeof file.outputs[c].name);
        std::memcpy(file.outputs[c].name, names[c], std::strlen(names[c]));
    }
    WriteBytes(folder / "trip.dsps", PresetFileBytes(file));
    ScriptedFileDialogs files;
    // Both names are queued at once: the load takes the first and the save the second.
    files.Answer({Path("trip.dsps"), Path("again")});
    ASSERT_EQ(view.DoLoadPresetFile(), 1);
    ASSERT_EQ(view.DoSavePresetFile(), 1);
    SetMessageSink(nullptr);
    const std::vector<std::uint8_t> again = ReadBytes(folder / "again.dsps");
    const std::vector<std::uint8_t> original = ReadBytes(folder / "trip.dsps");
    ASSERT_EQ(again.size(), original.size());
    // Compared byte by byte so that a failure reports the offset at which the files differ.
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
    // Packed first, so the live image copied next matches what the file holds.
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
    // Six presets, each read with the requests ExpectedPresetRequests gives, 42 in all, in that
    // order.
    ASSERT_EQ(requests.size(), 42u);
    EXPECT_EQ(requests, expected);
    const std::vector<std::uint8_t> first = EncodeSimFrame(requests.front());
    // The first request's encoding is pinned byte for byte: six bytes from offset 4, a total
    // length of 24, and its last two bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(first.begin() + 4, first.begin() + 10),
              (std::vector<std::uint8_t>{0xB4, 0x01, 0x01, 0x02, 0x02, 0xAB}));
    EXPECT_EQ(first.size(), 24u);
    EXPECT_EQ(first[22], 0x17);
    EXPECT_EQ(first[23], 0xAA);

    // Each expected bank takes the device's music and output blocks in place of its own, and keeps
    // the other parts, such as its name, from the program's bank.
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
    // Every file turns the music input on, in each bank and in the live image alike.
    for (PresetImage& bank : banks)
        reinterpret_cast<std::uint8_t*>(&bank)[kMusicOnByte] = 1;
    reinterpret_cast<std::uint8_t*>(&live)[kMusicOnByte] = 1;
    std::uint8_t system[32];
    std::memcpy(system, g_SystemBlock, sizeof system);
    const SimSystemBlock deviceSystem = view.amp.SystemBlock();
    // The first 20 bytes of the device's system block match the program's; the file carries all 32
    // of the program's bytes.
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
    // The silent amplifier leads to a disconnect. One more Pump lets the hidden popup and the
    // failure report be processed.
    ASSERT_TRUE(view.PumpUntil([&] { return view.m_bConnected == 0; }));
    view.Pump();
    EXPECT_GE(view.popupHides, 1);
    EXPECT_EQ(view.Count("ShowConnectFailure"), 1);
    EXPECT_EQ(g_TransferActive.load(), 0);
    // An interrupted read writes neither the file nor any temporary file beside it.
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
        // Called directly with a path in a missing folder, once for each language.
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
    // Fifteen letters and their terminator fill the 16-byte field exactly.
    std::memcpy(g_CurrentPreset.name, "ABCDEFGHIJKLMNO", 16);
    view.ShowCurrentPresetName();
    EXPECT_EQ(view.wholeNames, std::vector<QString>{QStringLiteral("ABCDEFGHIJKLMNO")});
    // The name is stored in GBK with spaces around it, and it is expected to show without them.
    CopyStringToField(g_CurrentPreset.name, 16, Utf8ToGbk("  现场音乐  "));
    view.ShowCurrentPresetName();
    EXPECT_EQ(view.wholeNames.back(), QStringLiteral("现场音乐"));
}
} // namespace

// ---- Values outside their ranges -----------------------------------------------------------------

namespace
{
// The records of a file as the amplifier gets them back from its load: the current preset with the
// output crossover words limited as every load limits them, the banks as they stand.
PresetImage AsTheLoadLimitsIt(PresetImage image)
{
    // Only the current preset passes through here; the banks are compared as they stand.
    for (OutputRecord& out : image.outputs)
    {
        // The words are read as signed. A high-pass of 25000 becomes 20000, but 40000 reads as
        // -25536 and stays. A low-pass word of 0xFFFF reads as -1 and becomes 20.
        if (static_cast<std::int16_t>(ReadWord(out.crossover.hpFrequency)) > 20000)
            WriteWord(out.crossover.hpFrequency, 20000);
        if (static_cast<std::int16_t>(ReadWord(out.crossover.lpFrequency)) < 20)
            WriteWord(out.crossover.lpFrequency, 20);
    }
    return image;
}

PresetImage PresetAt(const std::vector<std::uint8_t>& file, std::size_t at)
{
    // The caller must make sure the file holds a whole image at this offset.
    PresetImage image;
    std::memcpy(&image, file.data() + at, sizeof image);
    return image;
}

// Assumes the tag takes 16 bytes, with the 32-byte system block right after it.
constexpr std::size_t kBanksAt = 16 + 32;

// Banks are counted from 1: BankAt(1) is 48, and each later bank starts sizeof(PresetImage)
// further on.
std::size_t BankAt(int bank)
{
    return kBanksAt + static_cast<std::size_t>(bank - 1) * sizeof(PresetImage);
}

std::size_t CurrentAt(const std::vector<std::uint8_t>& file)
{
    // A one-preset file has its image right after the tag. Any other size is read as an
    // all-presets file, whose live image sits just before the 50 position bytes.
    return file.size() == kPresetFileBytes ? kFileTagBytes : kAllPresetsFileBytes - 50 - sizeof(PresetImage);
}

// Once the link is quiet (nothing but status polls arrive), whether the amplifier holds the
// file's current preset and, for an all-presets file, its six presets. A band the load moved far
// goes on an octave a frame after the download, so only the end shows what the device keeps.
bool AmplifierHoldsTheFile(PresetTestView& view, const std::vector<std::uint8_t>& file)
{
    const PresetImage live = AsTheLoadLimitsIt(PresetAt(file, CurrentAt(file)));
    const bool all = file.size() == kAllPresetsFileBytes;
    const auto quiet = [&view]
    {
        // The link counts as quiet once at least six frames have arrived and none of the last six
        // is a write.
        constexpr std::size_t kPolls = 6;
        const std::vector<SimRecordedFrame> frames = view.amp.ReceivedFrames();
        return frames.size() >= kPolls &&
               std::none_of(frames.end() - kPolls, frames.end(),
                            [](const SimRecordedFrame& f) { return f.frame.kind == kKindWrite; });
    };
    // The quiet wait starts only after the popup is hidden; if the popup never hides, the result
    // is false without waiting for quiet.
    const bool arrived = view.PumpUntil([&] { return view.popupHides > 0; }) && view.PumpUntil(quiet);
    if (!arrived || BlockBytes(view.amp.Image(0)) != BlockBytes(live))
        return false;
    for (int n = 1; all && n <= 6; ++n)
    {
        if (BlockBytes(view.amp.Image(n)) != BlockBytes(PresetAt(file, BankAt(n))))
            return false;
    }
    return true;
}
} // namespace

// What the amplifier may hold, as the program files its replies, saves them and loads them again.
// The program's own files of a device read load back: without a question unless the amplifier
// sent a value that a load sends to its sound and that lies outside its range, and then, after
// Yes, the amplifier gets back exactly what the file holds. The third file is the all-presets
// file with its banks in the other order and one of them taken as the current preset.
TEST_F(PresetFilesTest, FilesSavedFromWhatTheAmplifierSendsLoadBackAsTheyAre)
{
    using Edit = std::function<void(SimulatedAmplifier&)>;
    // Applies `edit` to every output record of the live image and the six presets.
    const auto everyOutput = [](std::function<void(std::uint8_t*)> edit) -> Edit
    {
        // Each of the seven images, the live one and presets 1 to 6, is read, edited in every
        // output record, and written back.
        return [edit](SimulatedAmplifier& amp)
        {
            for (int bank = 0; bank <= 6; ++bank)
            {
                SimPresetImage image = amp.Image(bank);
                for (int c = 0; c < simimage::kOutputChannels; ++c)
                    edit(image.data() + simimage::OutputOffset(c));
                amp.SetImage(bank, image);
            }
        };
    };
    const auto putWord = [](std::uint8_t* at, std::uint16_t value) { WriteWord(at, value); };
    struct DeviceState
    {
        const char* name;
        Edit make;
        // What each load asks, in English; empty: no question.
        QString onePreset, allPresets, reordered;
    };
    const QString noQuestion;
    const DeviceState states[] = {
        {"as a fresh amplifier holds it", [](SimulatedAmplifier&) {}, noQuestion, noQuestion, noQuestion},
        {"limiter slots holding a text",
         everyOutput([](std::uint8_t* out) { std::memcpy(out + 288, "Limit ok", 8); }), noQuestion,
         noQuestion, noQuestion},
        {"limiter slots erased", everyOutput([](std::uint8_t* out) { std::memset(out + 288, 0xFF, 8); }),
         noQuestion, noQuestion, noQuestion},
        {"a limiter threshold above its steps",
         everyOutput(
             [&](std::uint8_t* out)
             {
                 putWord(out + 288, 500);
                 out[290] = 150;
                 out[291] = 9;
             }),
         noQuestion, noQuestion, noQuestion},
        {"a high-pass word of 25000", everyOutput([&](std::uint8_t* out) { putWord(out + 256, 25000); }),
         noQuestion, noQuestion, noQuestion},
        {"distances past their range",
         everyOutput(
             [&](std::uint8_t* out)
             {
                 putWord(out + 280, 3);
                 putWord(out + 282, 1000);
             }),
         noQuestion, noQuestion, noQuestion},
        {"speaker and source codes without names",
         [](SimulatedAmplifier& amp)
         {
             SimSystemBlock system = amp.SystemBlock();
             system[0] = 9;
             // The speaker codes are 25, 45, 65 and so on, 20 apart.
             for (std::size_t i = 0; i < simimage::kSpeakerBytes; ++i)
                 system[simimage::kSpeakerOffset + i] = static_cast<std::uint8_t>(25 + 20 * i);
             amp.SetSystemBlock(system);
         },
         noQuestion, noQuestion, noQuestion},
        {"an erased preset",
         [](SimulatedAmplifier& amp)
         {
             // Preset 4 becomes all 0xFF. The question names Source4 for the all-presets file, and
             // Source3 for the reordered one, where bank 3 takes bank 7 - 3 = 4.
             SimPresetImage erased;
             erased.fill(0xFF);
             amp.SetImage(4, erased);
         },
         noQuestion,
         QStringLiteral(
             "The file holds 1103 values outside their ranges, the first: Source4 Music EQ1 frequency "
             "65535Hz. Load it as it is?"),
         QStringLiteral(
             "The file holds 1103 values outside their ranges, the first: Source3 Music EQ1 frequency "
             "65535Hz. Load it as it is?")},
        {"a channel gain no window makes",
         [](SimulatedAmplifier& amp)
         {
             // Only the live image gets this gain, so the reordered file, whose current preset is
             // replaced by bank 2, asks nothing.
             SimPresetImage live = amp.Image(0);
             WriteWord(live.data() + simimage::OutputOffset(0) + 250, 57761);
             amp.SetImage(0, live);
         },
         QStringLiteral("The file holds 1 value outside its range: CH1 gain 57701.0dB. Load it as it is?"),
         QStringLiteral("The file holds 1 value outside its range: CH1 gain 57701.0dB. Load it as it is?"),
         noQuestion},
        {"a master volume no window makes",
         [](SimulatedAmplifier& amp)
         {
             SimSystemBlock system = amp.SystemBlock();
             system[2] = 90;
             amp.SetSystemBlock(system);
         },
         noQuestion,
         QStringLiteral("The file holds 1 value outside its range: master volume 30.0dB. Load it as it is?"),
         QStringLiteral("The file holds 1 value outside its range: master volume 30.0dB. Load it as it is?")},
    };

    for (const DeviceState& state : states)
    {
        SCOPED_TRACE(state.name);
        // Each state gets its own numbered folder, so the files of one state never meet those of
        // another.
        const fs::path cases = folder / std::to_string(&state - states);
        fs::create_directories(cases);
        const auto path = [&](const std::string& name)
        { return QString::fromStdString((cases / name).string()); };
        PresetTestView view;
        MakeDevicePresetsDistinct(view.amp);
        // The state is applied before Connect, so the program's read gets the altered values.
        state.make(view.amp);
        ASSERT_TRUE(view.Connect());
        ScriptedFileDialogs files;
        ScriptedMessageBoxes boxes;
        files.Answer({path("read"), path("all")});
        ASSERT_EQ(view.DoSavePresetFile(), 1);
        ASSERT_EQ(view.UploadAllToFile(), 1);
        ASSERT_TRUE(view.PumpUntil([&] { return fs::exists(cases / "all.sxba"); }));
        ASSERT_TRUE(view.PumpUntil([&] { return view.popupHides > 0; }));
        // Saving what the amplifier sent asks nothing, whatever state it is in.
        ASSERT_TRUE(boxes.shown.empty());

        std::vector<std::uint8_t> reordered = ReadBytes(cases / "all.sxba");
        ASSERT_EQ(reordered.size(), kAllPresetsFileBytes);
        // The file's banks must be exactly what the amplifier sent, apart from the music-on byte.
        for (int n = 1; n <= 6; ++n)
        {
            // As the amplifier sent it, but for the music input, which every file turns on.
            SimPresetImage sent = view.amp.Image(n);
            sent[kMusicOnByte] = 1;
            EXPECT_EQ(BlockBytes(PresetAt(reordered, BankAt(n))), BlockBytes(sent)) << "preset " << n;
        }
        const std::vector<std::uint8_t> all = reordered;
        for (int n = 1; n <= 6; ++n)
            std::memcpy(reordered.data() + BankAt(n), all.data() + BankAt(7 - n), sizeof(PresetImage));
        std::memcpy(reordered.data() + CurrentAt(reordered), all.data() + BankAt(2), sizeof(PresetImage));
        WriteBytes(cases / "reordered.sxba", reordered);

        const struct
        {
            const char* file;
            int (CViewServices::*load)();
            const QString& asks;
        } loads[] = {{"read.dsps", &CViewServices::DoLoadPresetFile, state.onePreset},
                     {"all.sxba", &CViewServices::DoLoadAllPresetsFile, state.allPresets},
                     {"reordered.sxba", &CViewServices::DoLoadAllPresetsFile, state.reordered}};
        for (const auto& load : loads)
        {
            SCOPED_TRACE(load.file);
            const std::vector<std::uint8_t> bytes = ReadBytes(cases / load.file);
            files.Answer({path(load.file)});
            boxes.shown.clear();
            // Yes is queued for a question that may or may not come. popupHides is reset so that
            // the check waits for this load's popup.
            boxes.Answer({MessageBoxPort::IdYes});
            view.popupHides = 0;
            EXPECT_EQ((view.*load.load)(), 1);
            if (load.asks.isEmpty())
            {
                EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front().toStdString();
            }
            else
            {
                ASSERT_EQ(boxes.shown.size(), 1u);
                EXPECT_EQ(boxes.shown[0].text, load.asks);
            }
            EXPECT_TRUE(AmplifierHoldsTheFile(view, bytes));
        }
    }
}

// A file with values outside their ranges behind the right tag, damaged or made elsewhere, asks
// before it loads, in the user's language, with No as the default: No and closing the box change
// nothing and send nothing; Yes loads it as it is and downloads it as every load does.
TEST_F(PresetFilesTest, AFileWithValuesOutsideItsRangesLoadsOnlyAfterYes)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    const std::vector<std::uint8_t> onePreset = view.GetDocument()->PresetFileBytes();
    const std::vector<std::uint8_t> allPresets = view.GetDocument()->AllPresetsFileBytes();
    // Writes 57761 into CH2's gain word inside the live image, wherever that image sits in the
    // given file.
    const auto impossibleGain = [](std::vector<std::uint8_t> file)
    {
        // CH2's gain word in the live preset.
        WriteWord(file.data() + CurrentAt(file) + offsetof(PresetImage, outputs) + sizeof(OutputRecord) +
                      offsetof(OutputRecord, gain),
                  57761);
        return file;
    };
    const auto randomBody = [](std::vector<std::uint8_t> file)
    {
        // Seeded with the file size, so the bytes are the same on every run but differ between the
        // two file kinds. Only the tag is kept.
        std::mt19937 random(static_cast<unsigned>(file.size()));
        for (std::size_t i = kFileTagBytes; i < file.size(); ++i)
            file[i] = static_cast<std::uint8_t>(random());
        return file;
    };
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> file;
        int (CViewServices::*load)();
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {"gain.dsps", impossibleGain(onePreset), &CViewServices::DoLoadPresetFile,
         "The file holds 1 value outside its range: CH2 gain 57701.0dB. Load it as it is?",
         "文件中有 1 个数值超出范围：CH2 增益 57701.0dB。仍然按原样载入吗？"},
        {"gain.sxba", impossibleGain(allPresets), &CViewServices::DoLoadAllPresetsFile,
         "The file holds 1 value outside its range: CH2 gain 57701.0dB. Load it as it is?",
         "文件中有 1 个数值超出范围：CH2 增益 57701.0dB。仍然按原样载入吗？"},
        {"random.dsps", randomBody(onePreset), &CViewServices::DoLoadPresetFile, nullptr, nullptr},
        {"random.sxba", randomBody(allPresets), &CViewServices::DoLoadAllPresetsFile, nullptr, nullptr},
    };

    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;
    for (const Case& c : cases)
    {
        const fs::path path = folder / c.name;
        WriteBytes(path, c.file);
        for (int language : {0, 1})
        {
            g_MsgLanguage = language;
            // Cancel stands for closing the box; it must act like No.
            for (int answer : {MessageBoxPort::IdNo, MessageBoxPort::IdCancel, MessageBoxPort::IdYes})
            {
                SCOPED_TRACE(std::string(c.name) + (language ? " zh" : " en") + " answer " +
                             std::to_string(answer));
                files.Answer({QString::fromStdString(path.string())});
                boxes.shown.clear();
                boxes.Answer({answer});
                const ImageSnapshot before = ImageSnapshot::Take();
                view.calls.clear();
                view.popupHides = 0;
                view.MarkFrames();

                // Only Yes loads the file; No and Cancel return 0.
                EXPECT_EQ((view.*c.load)(), answer == MessageBoxPort::IdYes ? 1 : 0);
                ASSERT_EQ(boxes.shown.size(), 1u) << "the question alone";
                const MessageBoxPort::Request& question = boxes.shown[0];
                EXPECT_EQ(question.buttons, MessageBoxPort::YesNo);
                EXPECT_EQ(question.defaultButton, MessageBoxPort::IdNo);
                if (c.english != nullptr)
                    EXPECT_EQ(question.text.toStdString(), language ? c.chinese : c.english);
                else
                    EXPECT_TRUE(question.text.startsWith(
                        QString::fromUtf8(language ? "文件中有 " : "The file holds ")))
                        << question.text.toStdString();
                // A refused file leaves the calls and images untouched and sends nothing but the
                // marker.
                if (answer != MessageBoxPort::IdYes)
                {
                    EXPECT_TRUE(view.calls.empty());
                    EXPECT_EQ(ImageSnapshot::Take(), before);
                    SendMarkerAndWait(view);
                    EXPECT_EQ(NonPollFrames(view).size(), 1u) << "nothing but the marker was sent";
                    continue;
                }
                EXPECT_TRUE(AmplifierHoldsTheFile(view, c.file));
                // After Yes the model holds the file's current preset, with only the crossover
                // limits applied.
                EXPECT_EQ(Bytes(g_CurrentPreset),
                          Bytes(AsTheLoadLimitsIt(PresetAt(c.file, CurrentAt(c.file)))));
            }
        }
    }
}
