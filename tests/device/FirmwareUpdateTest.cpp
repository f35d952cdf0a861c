/*
 * Runs whole firmware updates through the connection against a simulated amplifier and checks what
 * reached the device. Each test writes an image file with Write and starts the update with
 * StartUpdate. It then pumps messages until success is reported or the link drops. Steps pulls the
 * update-step frames out of the device's received log, and Received rebuilds the image from the
 * data steps so it can be compared with the file. Faults injected into the simulator cover
 * rejected and unanswered steps, a holding clock pins the transfer thread so removal notices
 * arrive mid-step, and TearDown deletes the files written.
 */
#include "ConnectionFixture.h"

#include "FirmwareUpdate.h"

#include <fstream>
#include <numeric>

using Bytes = std::vector<std::uint8_t>;

namespace
{
class FirmwareUpdateTest : public ConnectionFixture
{
protected:
    std::filesystem::path Write(const std::string& name, const Bytes& bytes)
    {
        // The process id in the name stops test runs that share the directory of claims from
        // writing over each other's files; the path goes into files so TearDown can delete it.
        const auto path = claims.parent_path() / ("qad-fw-" + std::to_string(::getpid()) + "-" + name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        files.push_back(path);
        return path;
    }
    void TearDown() override
    {
        // Files are deleted before the fixture's own teardown runs.
        for (const auto& f : files)
            std::filesystem::remove(f);
        ConnectionFixture::TearDown();
    }

    static Bytes Image(std::size_t n)
    {
        Bytes b(n);
        // Bytes count up from 3 and wrap at 256 as uint8_t, so Image(1000) holds 3, 4, ..., 255,
        // 0, 1, ...; its first byte, 3, is what the DSP info step carries four times.
        std::iota(b.begin(), b.end(), std::uint8_t{3});
        return b;
    }

    // The checksum worked out here: 0x12 XOR every byte from index 4 on.
    static std::uint8_t Sum(const Bytes& image)
    {
        std::uint8_t sum = 0x12;
        for (std::size_t i = 4; i < image.size(); ++i)
            sum ^= image[i];
        return sum;
    }

    // The step frames the device received, in order.
    std::vector<SimFrame> Steps() const
    {
        std::vector<SimFrame> steps;
        // Only type-4 frames on channels 0xB0 and up count as steps; any other frame the device
        // received is dropped.
        for (const SimRecordedFrame& r : amp.ReceivedFrames())
            if (r.frame.type == 4 && r.frame.channel >= 0xB0)
                steps.push_back(r.frame);
        return steps;
    }

    static Bytes Received(const std::vector<SimFrame>& steps, int dataStep, std::size_t size)
    {
        Bytes image;
        for (const SimFrame& f : steps)
            if (f.channel == dataStep)
                image.insert(image.end(), f.payload.begin(), f.payload.end());
        // Truncating drops the 0xFF filler of the last block; if the blocks carried fewer bytes
        // than size, the result stays short and the comparison with the image fails.
        image.resize(std::min(image.size(), size));
        return image;
    }

    void StartUpdate(const Bytes& image, const std::string& name)
    {
        // An ASSERT inside a void helper returns only from the helper, so after a failed load the
        // calling test still goes on to its next line.
        ASSERT_TRUE(connection->LoadFirmwareFile(Write(name, image)));
        connection->DisconnectForUpdate();
        ASSERT_TRUE(connection->ConnectForFirmwareUpdate());
    }

    // The presence timer keeps ticking after the update: the device that was just updated is
    // present, but it did not arrive, so it is not opened.
    void ExpectNoReconnect()
    {
        // The frame count taken before the ticks must be unchanged after them, so no tick may open
        // or write to the device.
        const std::uint64_t mark = amp.ReceivedFrameCount();
        for (int tick = 0; tick < 3; ++tick)
        {
            connection->CheckDevicePresence();
            EXPECT_FALSE(connection->IsConnected()) << "tick " << tick;
            // Messages posted during a tick are handed back to the connection each round, so a
            // reconnect that only starts from a posted message would still be caught.
            for (const auto& m : poster.Take())
                connection->HandleMessage(m);
        }
        EXPECT_EQ(amp.ReceivedFrameCount(), mark) << "nothing was asked of the device";
        EXPECT_EQ(view.connectFailures, 0);
    }

    std::vector<std::filesystem::path> files;
};
} // namespace

TEST_F(FirmwareUpdateTest, WholeDspUpdate)
{
    ConnectAndRead();
    const Bytes image = Image(1000);
    // The simulated device drops off and comes back after the start step, which PlugCount records.
    amp.RestartAfter(4, FW_DSP_START);
    const std::uint64_t plugBefore = amp.PlugCount();
    StartUpdate(image, "main.dsp");
    ASSERT_TRUE(PumpUntil([&] { return view.updateSuccesses > 0 || !connection->IsConnected(); }));
    EXPECT_EQ(view.updateSuccesses, 1);
    EXPECT_EQ(view.connectFailures, 0);

    const std::vector<SimFrame> steps = Steps();
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(steps.front().channel, FW_DSP_START);
    EXPECT_EQ(steps[1].channel, FW_DSP_INFO);
    EXPECT_EQ(steps[1].payload, Bytes(4, image[0]));
    EXPECT_EQ(steps.back().channel, FW_DSP_END);
    EXPECT_EQ(steps.back().payload, Bytes{Sum(image)});
    // At 48 bytes per block, 20 full blocks hold 960 bytes, so 1000 bytes need 21; with start,
    // info and end that makes 24 frames.
    EXPECT_EQ(steps.size(), 2u + 21u + 1u) << "1000 bytes go in 21 blocks";
    EXPECT_EQ(Received(steps, FW_DSP_DATA, image.size()), image) << "the device got the file's image";
    // The last block carries 1000 - 960 = 40 image bytes and 8 bytes of 0xFF filler.
    EXPECT_EQ(steps[steps.size() - 2].payload.back(), 0xFF) << "the last block is padded with FF";

    EXPECT_EQ(amp.PlugCount(), plugBefore + 1) << "the device restarted after the start step";
    // For 1000 bytes the range is 20 + 6 = 26, while the final progress is 21 + 3 = 24, since the
    // two formulas round the block count differently.
    EXPECT_EQ(g_FirmwareProgressRange, 1000 / 48 + 6);
    EXPECT_EQ(g_FirmwareProgress, (1000 + 47) / 48 + 3);
    EXPECT_EQ(g_UpgradeRunning, 0);
    EXPECT_FALSE(connection->IsConnected()) << "the device stays disconnected until the user connects";
    EXPECT_EQ(g_LastFirmwareStep, 0);
    ExpectNoReconnect();
}

TEST_F(FirmwareUpdateTest, WholeControllerUpdate)
{
    const Bytes image = Image(100);
    // No live link is opened first here, and the steps checked below are the controller's codes.
    StartUpdate(image, "hand.contr");
    ASSERT_TRUE(PumpUntil([&] { return view.updateSuccesses > 0 || !connection->IsConnected(); }));
    EXPECT_EQ(view.updateSuccesses, 1);
    const std::vector<SimFrame> steps = Steps();
    std::vector<int> codes;
    for (const SimFrame& f : steps)
        codes.push_back(f.channel);
    // 100 bytes make three data blocks (48, 48 and 4) between the start and prepare steps and the
    // end.
    EXPECT_EQ(codes, (std::vector<int>{FW_CTRL_START, FW_CTRL_PREPARE, FW_CTRL_DATA, FW_CTRL_DATA,
                                       FW_CTRL_DATA, FW_CTRL_END}));
    EXPECT_EQ(Received(steps, FW_CTRL_DATA, image.size()), image);
    EXPECT_EQ(steps.back().payload, Bytes{Sum(image)}) << "the controller end carries its image's checksum";
    // Every answered step counts, the start included: 3 blocks and 3 other steps.
    EXPECT_EQ(g_FirmwareProgressRange, 100 / 48 + 6);
    // Range is 100 / 48 + 6 = 8 and the final progress 147 / 48 + 3 = 6.
    EXPECT_EQ(g_FirmwareProgress, (100 + 47) / 48 + 3) << "the bar ends with the last step";
    EXPECT_FALSE(connection->IsConnected());
    ExpectNoReconnect();
    ASSERT_FALSE(view.messages.empty());
    EXPECT_NE(view.messages.front().find("手控器"), std::string::npos) << "the controller warning came first";
}

TEST_F(FirmwareUpdateTest, AStepRejectedOnceIsWrittenOnceMore)
{
    const Bytes image = Image(200);
    // Each fault rejects its step once, so the first data block and the end are each written twice
    // and the update still succeeds.
    amp.InjectFaultAt(SimFault::Reject, 4, FW_DSP_DATA, 1);
    amp.InjectFaultAt(SimFault::Reject, 4, FW_DSP_END, 1);
    StartUpdate(image, "fw.dsp");
    ASSERT_TRUE(PumpUntil([&] { return view.updateSuccesses > 0 || !connection->IsConnected(); }));
    EXPECT_EQ(view.updateSuccesses, 1) << "a rejected end is written again and then accepted";
    const std::vector<SimFrame> steps = Steps();
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(steps[2].channel, FW_DSP_DATA);
    // steps[2] is the first data block after start and info, and its resend comes straight after
    // it, before the next block.
    EXPECT_EQ(steps[3], steps[2]) << "the rejected block went out again, unchanged";
    EXPECT_EQ(steps[steps.size() - 1], steps[steps.size() - 2]) << "the end went out twice";
}

TEST_F(FirmwareUpdateTest, ASecondRejectionEndsTheUpdateWithoutSuccess)
{
    const Bytes image = Image(200);
    // Two rejections of the end outlast the single retry, so the update stops and counts as a
    // connect failure.
    amp.InjectFaultAt(SimFault::Reject, 4, FW_DSP_END, 2);
    StartUpdate(image, "fw.dsp");
    ASSERT_TRUE(PumpUntil([&] { return !connection->IsConnected(); }));
    EXPECT_EQ(view.updateSuccesses, 0) << "a rejected end is no success";
    EXPECT_EQ(view.connectFailures, 1);
    EXPECT_EQ(g_UpgradeRunning, 0);
    EXPECT_EQ(g_LastFirmwareStep, 0);
}

TEST_F(FirmwareUpdateTest, SilenceAtInfoEndsTheUpdate)
{
    // kAlways leaves the info step unanswered however often it is written.
    amp.InjectFaultAt(SimFault::Silent, 4, FW_DSP_INFO, SimulatedAmplifier::kAlways);
    StartUpdate(Image(500), "fw.dsp");
    ASSERT_TRUE(PumpUntil([&] { return !connection->IsConnected(); }));
    EXPECT_EQ(view.connectFailures, 1);
    EXPECT_EQ(view.updateSuccesses, 0);
    EXPECT_EQ(g_UpgradeRunning, 0);
    std::size_t data = 0;
    // Adding the bool comparison to data counts the data frames.
    for (const SimFrame& f : Steps())
        data += f.channel == FW_DSP_DATA;
    EXPECT_EQ(data, 0u) << "nothing after the unanswered step";
}

// The transfer thread is held at its first sleep of each step (the probe's pause between its
// reports; the wait for the restart after the start's reply), where the removal notice comes.
TEST_F(FirmwareUpdateTest, RemovalDuringTheProbeAndTheStartIsIgnored)
{
    amp.RestartAfter(4, FW_DSP_START);
    // atStep builds a predicate that the clock checks under its lock at each sleep of the transfer
    // thread, comparing g_LastFirmwareStep with the given step.
    const auto atStep = [](int step) { return [step] { return g_LastFirmwareStep == step; }; };
    clock.HoldWhen(atStep(FW_PROBE));
    StartUpdate(Image(300), "fw.dsp");
    ASSERT_TRUE(clock.WaitUntilHeld()) << "the probe never began";
    // The removal arrives while the transfer thread is held in the probe, and the connection must
    // stay open.
    connection->OnDeviceRemoval(SimHidPort::kPath);
    ASSERT_TRUE(connection->IsConnected()) << "the probe makes the device drop off";
    // Replacing the hold frees the thread held in the probe and sets a new one for the start
    // step's wait for the restart.
    clock.HoldWhen(atStep(FW_DSP_START));
    ASSERT_TRUE(clock.WaitUntilHeld()) << "the start never came";
    connection->OnDeviceRemoval(SimHidPort::kPath);
    ASSERT_TRUE(connection->IsConnected()) << "so does the start";
    // Lifting the hold lets the update run to its end.
    clock.Release();
    ASSERT_TRUE(PumpUntil([&] { return view.updateSuccesses > 0 || !connection->IsConnected(); }));
    EXPECT_EQ(view.updateSuccesses, 1);
}

TEST_F(FirmwareUpdateTest, RefusedFilesLeaveTheLiveLinkAlone)
{
    ConnectAndRead();
    const struct
    {
        const char* name;
        std::size_t size;
        const char* message;
    } cases[] = {{"empty.dsp", 0, "Hex File error!"}, {"main.DSP", 100, "升级文件类型错误！"}};
    for (const auto& c : cases)
    {
        EXPECT_FALSE(connection->LoadFirmwareFile(Write(c.name, Image(c.size)))) << c.name;
        ASSERT_FALSE(view.messages.empty());
        EXPECT_EQ(view.messages.back(), c.message);
    }
    EXPECT_TRUE(connection->IsConnected());
    const std::size_t before = amp.ReceivedFrameCount();
    // More than three new frames after the refusals show that the live link still polls the
    // device.
    EXPECT_TRUE(PumpUntil([&] { return amp.ReceivedFrameCount() > before + 3; })) << "still polling";
}
