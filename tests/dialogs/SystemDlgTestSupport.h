#pragma once

// What the system dialogs' tests share: a settings store of their own for the whole test program,
// waiting for the amplifier to have received (or not received) a frame, and a fixture that starts
// every test in English with a clean settings store and ends it checking that no picture was
// missing.

#include "DialogTestSupport.h"
#include "DialogTestView.h"

#include "ArtLibrary.h"
#include "DataDefine.h"
#include "SettingsStore.h"
#include "SimFrame.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The user's settings go to a temporary folder for the whole program: no test reads or writes the
// real ones.
class TemporarySettings : public testing::Environment
{
public:
    void SetUp() override
    {
        m_Folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_Folder->isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_Folder->path());
    }
    void TearDown() override { m_Folder.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_Folder;
};

// Every file of the settings folder, concatenated.
inline QByteArray SettingsFilesContent()
{
    QByteArray all;
    const auto settings = SettingsStore::Open();
    settings->sync();
    QFile file(settings->fileName());
    if (file.open(QIODevice::ReadOnly))
        all += file.readAll();
    return all;
}

inline bool IsStatusPoll(const SimFrame& f)
{
    return f.kind == simwire::kKindRequest && f.type == simwire::kTypeSystem &&
           f.channel == simwire::kSysStatus;
}

// Waits until the amplifier has received two status polls from now on: every frame queued before
// now has gone out by then. The frames since the mark.
inline std::vector<SimFrame> FramesAfterTwoPolls(DialogTestView& view)
{
    const auto received = view.amp.ReceivedFrames();
    const std::uint64_t now = received.empty() ? 0 : received.back().sequence + 1;
    int polls = 0;
    view.PumpUntil(
        [&]
        {
            polls = 0;
            for (const SimRecordedFrame& f : view.amp.ReceivedFrames(now))
                polls += IsStatusPoll(f.frame) ? 1 : 0;
            return polls >= 2;
        });
    EXPECT_GE(polls, 2) << "the link stopped polling";
    return view.FramesSinceMark();
}

inline int CountFrames(const std::vector<SimFrame>& frames,
                       const std::function<bool(const SimFrame&)>& matches)
{
    int n = 0;
    for (const SimFrame& f : frames)
        n += matches(f) ? 1 : 0;
    return n;
}

inline bool IsSystemWrite(const SimFrame& f, int subCommand)
{
    return f.kind == simwire::kKindWrite && f.type == simwire::kTypeSystem && f.channel == subCommand;
}

// A fresh program's values from before the derived fixture's members (its test view) are built;
// the view resets them again when it goes, after TearDown, once its connection has stopped.
class SystemDlgTest : public testing::Test
{
protected:
    SystemDlgTest() { ResetDialogsState(); }

    void SetUp() override
    {
        SettingsStore::Open()->clear();
        ArtLibrary::ForgetMissing();
    }
    void TearDown() override
    {
        EXPECT_TRUE(ArtLibrary::MissingIds().empty()) << "a picture the dialogs use is not in the art table";
        SettingsStore::Open()->clear();
    }
};
