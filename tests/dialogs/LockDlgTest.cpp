/*
 * Tests the lock dialog that the view's lock button opens, against a simulated amplifier and
 * scripted message boxes. PressLock arms a hook for the modal dialog, then calls OnLockButton. The
 * hook types the entry, presses a button or the close box, and records the title and result. Each
 * test then checks the result against the box texts, the stored password, m_bUnlocked, the view's
 * layout calls and the frames the amplifier received after MarkFrames. A table of connected cases
 * drives one parameterized test. Separate tests cover the exact lock frame, the master code, the
 * factory-reset exit, the disconnected device and the Enter and Escape keys.
 */
#include "SystemDlgTestSupport.h"

#include "BitButton.h"
#include "MasterCode.h"
#include "MyEncrypt.h"
#include "ScriptedPorts.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QTest>

#include <mutex>
#include <optional>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Every text must match the shown box character for character, because the tests compare the whole
// list of box texts with ==.
const QString kBlank = QStringLiteral("Password cannot be blank!");
const QString kWrong = QStringLiteral("Wrong password!");
const QString kSixDigits = QStringLiteral("The password must be six digits, not 000000!");
const QString kResetQuestion = QStringLiteral(
    "After restoring the factory settings, all your data will be lost. This process is not recoverable!  "
    "Choose 'YES' to clear the data, and choose 'NO' to do nothing.");
const QString kNotConnected = QStringLiteral("The device is not connected");

// The six-digit code whose stored form is the setting's default, found by trying every code: the
// code itself is written nowhere.
QString DefaultMasterCode()
{
    // The setting's default is a hex string, so it is decoded to the raw 32-byte SHA-256 digest
    // that hash() returns.
    const QByteArray wanted =
        QByteArray::fromHex(SettingsStore::Default(QLatin1String(SettingsStore::kLockGroup),
                                                   QLatin1String(SettingsStore::kMasterCodeHash))
                                .toString()
                                .toLatin1());
    // The input is the salt followed by six placeholder digits, and digits is where they start.
    // Only those six bytes change per code, so the salt is built once.
    QByteArray input = QByteArray(MasterCode::kSalt) + QByteArray(6, '0');
    const qsizetype digits = input.size() - 6;
    QString found;
    int matches = 0;
    // Every code from 000000 to 999999 is hashed, and all matches are counted rather than stopping
    // at the first. The inner loop fills digits from the right, zero-padded: code 12345 writes '5'
    // at i=5 down to '0' at i=0, giving "012345".
    for (int code = 0; code < 1000000; ++code)
    {
        int n = code;
        for (int i = 5; i >= 0; --i, n /= 10)
            input[digits + i] = static_cast<char>('0' + n % 10);
        if (QCryptographicHash::hash(input, QCryptographicHash::Sha256) == wanted)
        {
            found = QString::fromLatin1(input.mid(digits));
            ++matches;
        }
    }
    EXPECT_EQ(matches, 1) << "the default is the hash of exactly one six-digit code";
    return found;
}

// Which control the hook uses to leave the dialog: the confirm button, the dialog's second button,
// or close() as the close box would.
enum class Press
{
    Confirm,
    Second,
    CloseBox,
};

// result stays -1 if the hook never ran, so a dialog that never opened fails every result check.
struct LockRun
{
    int result = -1;
    bool stayedOpen = false; // the first press left the dialog open (closed afterwards)
    QString title;
};

class LockDlgTest : public SystemDlgTest
{
protected:
    void SetUp() override
    {
        SystemDlgTest::SetUp();
        // Layout calls made during setup are dropped, so later checks see only the test's own
        // calls.
        view.calls.clear();
    }

    // The lock button: the dialog gets typed and pressed as the user would; a dialog the press
    // left open is closed with its close box.
    LockRun PressLock(const QString& typed, Press press)
    {
        LockRun run;
        // The hook is armed before OnLockButton, which is the call that opens the dialog; it runs
        // while the dialog is up.
        WhenModal<CMyEncrypt>(
            [&](CMyEncrypt& dialog)
            {
                run.title = dialog.windowTitle();
                QLineEdit* edit = Child<QLineEdit>(dialog, CMyEncrypt::kPasswordEdit);
                QTest::keyClicks(edit, typed);
                if (press == Press::CloseBox)
                {
                    dialog.close();
                }
                else
                {
                    const int id =
                        press == Press::Confirm ? CMyEncrypt::kConfirmButton : CMyEncrypt::kSecondButton;
                    QTest::mouseClick(Child<CBitButton>(dialog, id), Qt::LeftButton);
                }
                // A press the dialog refused leaves it visible. The entry is compared with the
                // first six typed characters because the field holds at most six (see
                // EnterAndEscape): "9876543" leaves "987654".
                if (dialog.isVisible())
                {
                    run.stayedOpen = true;
                    // Compared without printing: an entry may be a master code.
                    EXPECT_TRUE(edit->text() == typed.left(6)) << "the entry stays as it was";
                    dialog.close();
                }
                // Read after close(), so a closed or refused dialog reports the result its close
                // gave.
                run.result = dialog.result();
            });
        view.OnLockButton();
        return run;
    }

    // The global password is written and read only under g_SendLock, here and in Password().
    // m_bUnlocked is set to 0 to mark the view locked; an unlocked state is made with Lock(0) and
    // then m_bUnlocked = 1.
    void Lock(std::uint32_t password)
    {
        {
            std::lock_guard lock(g_SendLock);
            SetLockPassword(password);
        }
        view.m_bUnlocked = 0;
    }
    static std::uint32_t Password()
    {
        std::lock_guard lock(g_SendLock);
        return GetLockPassword();
    }

    DialogTestView view;
    ScriptedMessageBoxes boxes;
};

struct LockCase
{
    const char* name;
    bool locked;          // the view's state before the press
    std::uint32_t stored; // g_LockPassword before the press
    const char* typed;
    Press press;
    // The dialog's result as a raw number: 4 after a new password is set, 3 after an unlock, 2
    // after a refusal or the close box, 10 for the second button when setting a password.
    int result;
    std::vector<QString> messages;
    std::optional<std::uint32_t> lockFrame; // the password of the SYS_LOCK write sent, if any
    // After an unlock it is 0. After a new password it is the six typed digits read as a number,
    // so "012345" stores 12345 and "9876543" stores 987654.
    std::uint32_t storedAfter;
    int unlockedAfter;
    const char* layoutCall; // the view's layout call, or "" for none
};

// Every row runs against a connected amplifier and checks the result, the boxes, the frames and
// the layout.
const LockCase kConnectedCases[] = {
    {"SetSixDigits", false, 0, "123456", Press::Confirm, 4, {}, 123456, 123456, 0, "ShowLockedLayout(0)"},
    {"SetLeadingZero", false, 0, "012345", Press::Confirm, 4, {}, 12345, 12345, 0, "ShowLockedLayout(0)"},
    {"SetSevenDigitsTakesSix",
     false,
     0,
     "9876543",
     Press::Confirm,
     4,
     {},
     987654,
     987654,
     0,
     "ShowLockedLayout(0)"},
    {"SetFiveDigits", false, 0, "12345", Press::Confirm, 2, {kBlank}, std::nullopt, 0, 1, ""},
    {"SetLetters", false, 0, "12ab56", Press::Confirm, 2, {kSixDigits}, std::nullopt, 0, 1, ""},
    {"SetAllLetters", false, 0, "abcdef", Press::Confirm, 2, {kSixDigits}, std::nullopt, 0, 1, ""},
    {"SetZeros", false, 0, "000000", Press::Confirm, 2, {kSixDigits}, std::nullopt, 0, 1, ""},
    {"SetCancelled", false, 0, "123456", Press::Second, 10, {}, std::nullopt, 0, 1, ""},
    {"SetClosed", false, 0, "123456", Press::CloseBox, 2, {}, std::nullopt, 0, 1, ""},
    {"VerifyRight", true, 123456, "123456", Press::Confirm, 3, {}, 0, 0, 1, "ShowLockedLayout(1)"},
    {"VerifyLeadingZero", true, 12345, "012345", Press::Confirm, 3, {}, 0, 0, 1, "ShowLockedLayout(1)"},
    {"VerifyWrong", true, 123456, "654321", Press::Confirm, 2, {kWrong}, std::nullopt, 123456, 0, ""},
    {"VerifyTrailingLetter", true, 12345, "12345a", Press::Confirm, 2, {kWrong}, std::nullopt, 12345, 0, ""},
    {"VerifyFiveDigits", true, 123456, "12345", Press::Confirm, 2, {kBlank}, std::nullopt, 123456, 0, ""},
    {"VerifyClosed", true, 123456, "123456", Press::CloseBox, 2, {}, std::nullopt, 123456, 0, ""},
};

// gtest prints a parameter through this overload, so failure messages name the row instead of
// dumping every field.
void PrintTo(const LockCase& c, std::ostream* out)
{
    *out << c.name;
}

class LockTable : public LockDlgTest, public testing::WithParamInterface<LockCase>
{
};

TEST_P(LockTable, ResultFramesAndLayout)
{
    const LockCase& c = GetParam();
    ASSERT_TRUE(view.ConnectAndRead());
    // Calls made while connecting are dropped, so the layout check sees only what the press
    // caused.
    view.calls.clear();
    if (c.locked)
        Lock(c.stored);
    // Only frames received after this mark are counted below.
    view.MarkFrames();
    const LockRun run = PressLock(QString::fromLatin1(c.typed), c.press);
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(run.title, QStringLiteral("Encryption"));
    EXPECT_EQ(boxes.Texts(), c.messages);
    EXPECT_EQ(Password(), c.storedAfter);
    EXPECT_EQ(view.m_bUnlocked, c.unlockedAfter);
    // An empty layoutCall means the press must leave the layout untouched.
    if (*c.layoutCall)
        EXPECT_EQ(view.calls, std::vector<std::string>{c.layoutCall});
    else
        EXPECT_TRUE(view.calls.empty());

    const std::vector<SimFrame> frames = FramesAfterTwoPolls(view);
    const auto isLock = [](const SimFrame& f) { return IsSystemWrite(f, simwire::kSysLock); };
    // A row that expects a lock write needs exactly one, and no row may send a factory reset.
    EXPECT_EQ(CountFrames(frames, isLock), c.lockFrame ? 1 : 0);
    EXPECT_EQ(CountFrames(frames, [](const SimFrame& f) { return f.channel == simwire::kSysFactoryReset; }),
              0);
    if (c.lockFrame)
    {
        const auto lockBlock = view.amp.LockBlock();
        // Bytes 4 to 7 of the device's lock block hold the password little-endian: 123456 is
        // 0x0001E240, stored as 40 E2 01 00. Byte 7 is cast first because a byte of 0x80 or more,
        // promoted to int and shifted by 24, would not fit a signed int.
        const std::uint32_t onDevice = lockBlock[4] | lockBlock[5] << 8 | lockBlock[6] << 16 |
                                       static_cast<std::uint32_t>(lockBlock[7]) << 24;
        EXPECT_EQ(onDevice, *c.lockFrame) << "the device holds the password";
    }
}

// Each instance is named after its row, so a failure reports, for example,
// LockTable.ResultFramesAndLayout/VerifyWrong.
INSTANTIATE_TEST_SUITE_P(Entries, LockTable, testing::ValuesIn(kConnectedCases),
                         [](const testing::TestParamInfo<LockCase>& info)
                         { return std::string(info.param.name); });

TEST_F(LockDlgTest, TheLockFrameOf123456ByteForByte)
{
    ASSERT_TRUE(view.ConnectAndRead());
    view.MarkFrames();
    EXPECT_EQ(PressLock(QStringLiteral("123456"), Press::Confirm).result, 4);
    const auto frame =
        view.WaitForFrame([](const SimFrame& f) { return IsSystemWrite(f, simwire::kSysLock); });
    ASSERT_TRUE(frame.has_value());
    // The encoded frame is compared whole. 40 E2 01 00 in it is 123456 little-endian.
    const Bytes expected{0xA2, 0xA2, 0xA2, 0xA3, 0xB3, 0x01, 0x00, 0x04, 0x97, 0x00, 0x00, 0x00,
                         0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0xE2, 0x01, 0x00, 0x8A, 0xAA};
    EXPECT_EQ(EncodeSimFrame(*frame), expected);

    // Unlocking sends the block with the password cleared.
    view.MarkFrames();
    // The first press left the view locked with 123456, so the same entry now unlocks, and the
    // lock block goes out with all eight payload bytes zero.
    EXPECT_EQ(PressLock(QStringLiteral("123456"), Press::Confirm).result, 3);
    const auto unlock =
        view.WaitForFrame([](const SimFrame& f) { return IsSystemWrite(f, simwire::kSysLock); });
    ASSERT_TRUE(unlock.has_value());
    EXPECT_EQ(unlock->payload, Bytes(8, 0));
}

TEST_F(LockDlgTest, TheMasterCodeComesFromTheSettingAndIsWrittenNowhereElse)
{
    ASSERT_TRUE(view.ConnectAndRead());
    // The code is recovered from its stored hash by trying every code, so the test never spells it
    // out.
    const QString defaultCode = DefaultMasterCode();
    ASSERT_TRUE(MasterCode::IsSixDigits(defaultCode));

    // The default opens a device locked with any password.
    Lock(424242);
    LockRun run = PressLock(defaultCode, Press::Confirm);
    EXPECT_EQ(run.result, 3) << "the default master code unlocks";
    EXPECT_EQ(view.m_bUnlocked, 1);
    EXPECT_TRUE(boxes.shown.empty());

    // An installer's code replaces it.
    const QString installerCode = QStringLiteral("246810");
    // Store refuses five digits and a non-digit, and the setting keeps its old value until a valid
    // code is stored.
    EXPECT_FALSE(MasterCode::Store(QStringLiteral("24681")));
    EXPECT_FALSE(MasterCode::Store(QStringLiteral("24681x")));
    ASSERT_TRUE(MasterCode::Store(installerCode));
    Lock(424242);
    run = PressLock(defaultCode, Press::Confirm);
    EXPECT_EQ(run.result, 2) << "the default no longer unlocks";
    // The rejected default shows the ordinary wrong-password box.
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{kWrong});
    run = PressLock(installerCode, Press::Confirm);
    EXPECT_EQ(run.result, 3) << "the code from the setting unlocks";
    EXPECT_EQ(view.m_bUnlocked, 1);

    // Neither code is in the settings file, in any box, or taken as a new password.
    const QByteArray file = SettingsFilesContent();
    EXPECT_FALSE(file.isEmpty());
    // The file must hold the installer code's hash and neither code in plain text.
    EXPECT_FALSE(file.contains(installerCode.toLatin1())) << "the settings hold the code's hash only";
    EXPECT_FALSE(file.contains(defaultCode.toLatin1()));
    EXPECT_TRUE(file.contains(MasterCode::HashOf(installerCode).toLatin1()));
    for (const QString& text : boxes.Texts())
    {
        EXPECT_FALSE(text.contains(installerCode));
        EXPECT_FALSE(text.contains(defaultCode));
    }
    // After unlocking with the master code the password is cleared to 0 rather than set to the
    // entry.
    EXPECT_EQ(Password(), 0u);
}

TEST_F(LockDlgTest, TheFactoryResetExitAsksAndSendsTheResetOnlyOnYes)
{
    ASSERT_TRUE(view.ConnectAndRead());
    view.calls.clear();
    Lock(123456);
    view.MarkFrames();
    // The scripted box answers No, so the question appears but no reset is sent.
    boxes.Answer({MessageBoxPort::IdNo});
    // In the locked dialog the second button with an empty entry leads to the reset question, and
    // the result is 0 whether the answer is Yes or No.
    EXPECT_EQ(PressLock(QString(), Press::Second).result, 0);
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{kResetQuestion});
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxPort::YesNo);
    EXPECT_EQ(CountFrames(FramesAfterTwoPolls(view),
                          [](const SimFrame& f) { return f.channel == simwire::kSysFactoryReset; }),
              0);

    view.MarkFrames();
    boxes.shown.clear();
    boxes.Answer({MessageBoxPort::IdYes});
    EXPECT_EQ(PressLock(QString(), Press::Second).result, 0);
    const auto reset =
        view.WaitForFrame([](const SimFrame& f) { return IsSystemWrite(f, simwire::kSysFactoryReset); });
    ASSERT_TRUE(reset.has_value());
    // The reset is a system write whose seven payload bytes are all zero. It changes neither the
    // lock state, the password nor the layout.
    EXPECT_EQ(reset->payload, Bytes(7, 0));
    EXPECT_EQ(view.m_bUnlocked, 0) << "the lock state does not change";
    EXPECT_EQ(Password(), 123456u);
    EXPECT_TRUE(view.calls.empty());

    // Without a device: the message, nothing else.
    view.Connection()->Disconnect();
    // g_Language 1 selects the Chinese title and message. Two boxes appear: the reset question,
    // answered Yes, then the not-connected message.
    for (int language : {0, 1})
    {
        g_Language = language;
        boxes.shown.clear();
        boxes.Answer({MessageBoxPort::IdYes});
        const LockRun run = PressLock(QString(), Press::Second);
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.title, language ? QStringLiteral("加密") : QStringLiteral("Encryption"));
        ASSERT_EQ(boxes.Texts().size(), 2u);
        EXPECT_EQ(boxes.Texts()[1], language ? QStringLiteral("设备未连接") : kNotConnected);
    }
}

// Without a device the lock's write would go nowhere: a new password and the right password
// alike are answered with the message, and the lock, the password and the layout stay as they
// were. Never connected, and connected then unplugged.
TEST_F(LockDlgTest, WithoutADeviceLockingAndUnlockingSayItIsNotConnectedAndChangeNothing)
{
    // Eight runs: never connected or unplugged, English or Chinese, locked or unlocked. Each run
    // resets the lock state it needs before pressing.
    for (const bool wasConnected : {false, true})
    {
        if (wasConnected)
        {
            ASSERT_TRUE(view.ConnectAndRead());
            view.Connection()->Disconnect();
        }
        for (int language : {0, 1})
        {
            for (const bool locked : {false, true})
            {
                SCOPED_TRACE(std::string(wasConnected ? "unplugged" : "never connected") +
                             (language ? ", Chinese" : ", English") + (locked ? ", locked" : ", unlocked"));
                g_Language = language;
                if (locked)
                {
                    Lock(271828);
                }
                else
                {
                    Lock(0);
                    view.m_bUnlocked = 1;
                }
                boxes.shown.clear();
                view.calls.clear();
                // Any frame at all reaching the simulated amplifier after this count fails the
                // run.
                const std::size_t before = view.amp.ReceivedFrameCount();
                const LockRun run =
                    PressLock(locked ? QStringLiteral("271828") : QStringLiteral("314159"), Press::Confirm);
                // The result still reports the accepted entry even though nothing was sent.
                EXPECT_EQ(run.result, locked ? CMyEncrypt::kUnlocked : CMyEncrypt::kNewPassword);
                EXPECT_EQ(boxes.Texts(),
                          std::vector<QString>{language ? QStringLiteral("设备未连接") : kNotConnected});
                EXPECT_EQ(Password(), locked ? 271828u : 0u);
                EXPECT_EQ(view.m_bUnlocked, locked ? 0 : 1);
                EXPECT_TRUE(view.calls.empty()) << "the layout stays as it was";
                EXPECT_EQ(view.amp.ReceivedFrameCount(), before);
            }
        }
    }
}

TEST_F(LockDlgTest, EnterAndEscapeLeaveTheDialogOpen)
{
    // The dialog is built directly instead of through the lock button, so its mode, its password
    // and OnInitDialog are set up by hand before showing it.
    CMyEncrypt dialog;
    dialog.SetMode(0);
    dialog.m_nPassword = 111111;
    dialog.OnInitDialog();
    dialog.show();
    QLineEdit* edit = Child<QLineEdit>(dialog, CMyEncrypt::kPasswordEdit);
    QTest::keyClicks(edit, QStringLiteral("111111"));
    // Return, Enter and Escape are each pressed in turn. None of them may close the dialog or show
    // a box.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(edit, key);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->maxLength(), 6);
}
} // namespace
