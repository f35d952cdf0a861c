/*
 * Checks the limiter dialog CCurSYSDlg against an unconnected or connected model: its texts in
 * each language, how spin positions show as dBu and ms, and how a change travels to linked
 * channels and to the simulated amplifier. Controls are found by id, with each family using a base
 * id plus the channel index, so Threshold(2) is the third channel's field. Open builds a fresh
 * dialog and only then points it at the view's model. Tests call handlers such as
 * OnThresholdChanged directly and then read the model back.
 */
#include "MixDelayTestSupport.h"

#include "CurSYSDlg.h"
#include "DataDefine.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "SxGroupBox.h"

#include <QComboBox>
#include <QTest>

#include <array>
#include <memory>

namespace
{

class CurSYSDlgTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The dialog is destroyed before MissingIds is read, so none of it is still alive during
        // the art check.
        dlg.reset();
        EXPECT_TRUE(ArtLibrary::MissingIds().empty());
    }

    CCurSYSDlg& Open()
    {
        // Replacing dlg destroys the previous dialog, so a second Open constructs one under the
        // current g_Language.
        dlg = std::make_unique<CCurSYSDlg>();
        dlg->m_pData = view.GetModel();
        return *dlg;
    }
    CKTV_OutData& Out(int i) { return *view.GetModel()->GetOutData(i); }
    CNumEdit* Threshold(int i) { return ById<CNumEdit>(dlg.get(), CCurSYSDlg::kThresholdFieldId + i); }
    CNumEdit* Attack(int i) { return ById<CNumEdit>(dlg.get(), CCurSYSDlg::kAttackFieldId + i); }
    CNumSpin* ThresholdSpin(int i) { return ById<CNumSpin>(dlg.get(), CCurSYSDlg::kThresholdSpinId + i); }
    CNumSpin* AttackSpin(int i) { return ById<CNumSpin>(dlg.get(), CCurSYSDlg::kAttackSpinId + i); }
    QComboBox* Release(int i) { return ById<QComboBox>(dlg.get(), CCurSYSDlg::kReleaseListId + i); }
    QComboBox* Source() { return ById<QComboBox>(dlg.get(), CCurSYSDlg::kSourceListId); }
    static QStringList Items(const QComboBox* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }

    MessageTestView view;
    std::unique_ptr<CCurSYSDlg> dlg;
};

TEST_F(CurSYSDlgTest, TextsFollowTheLanguageAndOnlyTheSourceIsShown)
{
    Open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Limiter"));
    EXPECT_EQ(ById<CFontStatic>(dlg.get(), CCurSYSDlg::kSourceLabelId)->text(), QStringLiteral("Source"));
    EXPECT_EQ(Items(Source()), (QStringList{"AUX", "Hi.Level"}));
    EXPECT_EQ(ById<CFontStatic>(dlg.get(), CCurSYSDlg::kLimiterLabelId + 1)->text(),
              QStringLiteral("At.Time"));
    EXPECT_EQ(ById<CSxGroupBox>(dlg.get(), CCurSYSDlg::kGroupBoxId + 4)->text(), QStringLiteral("Center"));
    EXPECT_EQ(Items(Release(2)),
              (QStringList{"Atk * 2", "Atk * 4", "Atk * 6", "Atk * 8", "Atk * 16", "Atk * 32"}));
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(Threshold(i)->isHidden());
        EXPECT_TRUE(Attack(i)->isHidden());
        EXPECT_TRUE(Release(i)->isHidden());
        EXPECT_TRUE(ThresholdSpin(i)->isHidden());
        EXPECT_TRUE(ById<CSxGroupBox>(dlg.get(), CCurSYSDlg::kGroupBoxId + i)->isHidden());
        EXPECT_TRUE(ById<CFontStatic>(dlg.get(), CCurSYSDlg::kLimiterLabelId + i)->isHidden());
        // Nothing is loaded: the fields start at the bottom of their ranges, the lists unchosen.
        EXPECT_EQ(Threshold(i)->text(), QStringLiteral("-30.0dBu"));
        EXPECT_EQ(Attack(i)->text(), QStringLiteral("0.3ms"));
        EXPECT_EQ(Release(i)->currentIndex(), -1);
    }
    EXPECT_FALSE(Source()->isHidden());
    EXPECT_FALSE(ById<CFontStatic>(dlg.get(), CCurSYSDlg::kSourceLabelId)->isHidden());

    // FillSourceList(false) adds Phone and NULL to the two base entries, while
    // FillSourceList(true) adds only Phone.
    dlg->FillSourceList(false);
    EXPECT_EQ(Items(Source()), (QStringList{"AUX", "Hi.Level", "Phone", "NULL"}));
    dlg->FillSourceList(true);
    EXPECT_EQ(Items(Source()), (QStringList{"AUX", "Hi.Level", "Phone"}));

    // Opened again after the language switch, so the new dialog shows the Chinese texts.
    g_Language = 1;
    Open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("设置"));
    EXPECT_EQ(ById<CFontStatic>(dlg.get(), CCurSYSDlg::kSourceLabelId)->text(), QStringLiteral("音源"));
    EXPECT_EQ(Items(Source()), (QStringList{"AUX", "高电平"}));
    EXPECT_EQ(ById<CFontStatic>(dlg.get(), CCurSYSDlg::kLimiterLabelId + 3)->text(),
              QStringLiteral("限幅电平"));
    EXPECT_EQ(ById<CSxGroupBox>(dlg.get(), CCurSYSDlg::kGroupBoxId + 5)->text(), QStringLiteral("超低"));
    dlg->FillSourceList(true);
    EXPECT_EQ(Items(Source()), (QStringList{"AUX", "高电平", "蓝牙"}));
}

TEST_F(CurSYSDlgTest, TheFieldsShowThresholdAndAttackInTheirUnits)
{
    Open();
    struct Shown
    {
        int value;
        const char* threshold;
        const char* attack;
    };
    // Threshold rises 0.1 dB per step from -30.0, so step 6 is -29.4 and step 360 is 6.0. Attack
    // is 0.3 ms at 0 and 0.9 ms at 6 but 1 ms at 7 and 100 ms at 106, so it is not a single linear
    // scale. The 360 row checks only the threshold.
    for (const Shown& s :
         {Shown{0, "-30.0dBu", "0.3ms"}, Shown{6, "-29.4dBu", "0.9ms"}, Shown{7, "-29.3dBu", "1ms"},
          Shown{106, "-19.4dBu", "100ms"}, Shown{360, "6.0dBu", nullptr}})
    {
        ThresholdSpin(0)->SetPos(s.value);
        EXPECT_EQ(Threshold(0)->text().toStdString(), s.threshold);
        if (s.attack == nullptr)
            continue;
        AttackSpin(0)->SetPos(s.value);
        EXPECT_EQ(Attack(0)->text().toStdString(), s.attack);
    }
    // The stored step is the spin's position, not the dB shown.
    ThresholdSpin(0)->SetPos(360);
    dlg->OnThresholdChanged(0);
    EXPECT_EQ(Out(0).GetLimiterThreshold(), 360);
}

TEST_F(CurSYSDlgTest, ChangesReachTheLinkGroupAndTheAmplifier)
{
    ASSERT_TRUE(view.ConnectAndRead());
    // CH1 and CH2 share group 1, and CH4 and CH5 share group 3, so a change on either channel of a
    // pair reaches the other while CH3 and CH6 stay alone.
    const std::array<std::int32_t, 6> groups{1, 1, 2, 3, 3, 4};
    for (int i = 0; i < 6; ++i)
        g_LinkGroups[i] = groups[static_cast<std::size_t>(i)];
    // CH3's threshold is saved to show that the change on CH1 does not reach it.
    const int ch3Threshold = Out(2).GetLimiterThreshold();
    Open();

    view.MarkFrames();
    ThresholdSpin(0)->SetPos(250);
    dlg->OnThresholdChanged(0);
    EXPECT_EQ(Out(0).GetLimiterThreshold(), 250);
    EXPECT_EQ(Out(1).GetLimiterThreshold(), 250);
    // Step 250 shows as -5.0 dBu on the linked CH2 field: -30 plus 25.0.
    EXPECT_EQ(Threshold(1)->text(), QStringLiteral("-5.0dBu"));
    EXPECT_EQ(Out(2).GetLimiterThreshold(), ch3Threshold);
    EXPECT_EQ(Threshold(2)->text(), QStringLiteral("-30.0dBu"));
    // Each linked channel must get its own frame carrying the new step, 250, as its first payload
    // word.
    for (const int channel : {0, 1})
        EXPECT_TRUE(view.WaitForFrame(
                            [&](const SimFrame& f) {
                                return f.type == 3 && f.channel == channel && f.code == 36 &&
                                       PayloadWord(f.payload, 0) == 250;
                            })
                        .has_value())
            << channel;

    // A spin step in the attack field reports through the same handler.
    AttackSpin(1)->SetPos(10);
    // Stepping from 10 to 11 goes through the same handler as a typed value, so linked CH1 takes
    // 11 too and shows it as 5ms.
    AttackSpin(1)->Step(1, true);
    EXPECT_EQ(Out(1).GetLimiterAttack(), 11);
    EXPECT_EQ(Out(0).GetLimiterAttack(), 11);
    EXPECT_EQ(Attack(0)->text(), QStringLiteral("5ms"));

    // "Atk * 16" on CH4 reaches CH5 and shows in its list.
    Release(3)->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to reach the
    // dialog's handler.
    emit Release(3)->activated(4);
    EXPECT_EQ(Out(3).GetLimiterRelease(), 4);
    EXPECT_EQ(Out(4).GetLimiterRelease(), 4);
    EXPECT_EQ(Release(4)->currentIndex(), 4);
    // CH6 is alone in its group, so its list stays unchosen.
    EXPECT_EQ(Release(5)->currentIndex(), -1);
}

TEST_F(CurSYSDlgTest, ALinkedValueOutOfRangeIsRefusedByItsField)
{
    for (int i = 0; i < 6; ++i)
        g_LinkGroups[i] = i;
    // Every channel gets its own group except CH2, which joins CH1 in group 0.
    g_LinkGroups[1] = 0;
    Open();
    // Loads CH2 with limiter values that the test later expects its fields to refuse.
    Out(1).ApplyLinkedLimiter(400, 120, 2);
    ThresholdSpin(0)->SetPos(100);
    Out(0).SetLimiterStamp(0);
    // Setting CH1 copies its whole limiter to CH2; only then is CH2 shown.
    dlg->OnThresholdChanged(0);
    // Setting CH1 copied its whole limiter, so CH2 now holds 100, shown as -20.0 dBu.
    EXPECT_EQ(Out(1).GetLimiterThreshold(), 100);
    EXPECT_EQ(Threshold(1)->text(), QStringLiteral("-20.0dBu"));

    Out(1).ApplyLinkedLimiter(400, 120, 2);
    // Showing the refused values posts one model message per field and leaves the CH2 field at its
    // last accepted text.
    dlg->ShowLinkedThreshold(0);
    dlg->ShowLinkedAttack(0);
    ASSERT_GE(view.modelMessages.size(), 2U);
    EXPECT_EQ(view.modelMessages[view.modelMessages.size() - 2], "5621:Data err");
    EXPECT_EQ(view.modelMessages.back(), "5631:Data err");
    EXPECT_EQ(Threshold(1)->text(), QStringLiteral("-20.0dBu"));
}

TEST_F(CurSYSDlgTest, EnterAndEscapeApplyTheFieldAndKeepTheDialogOpen)
{
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    // Driven directly: the limiter fields are hidden in the dialog as it ships.
    Threshold(2)->show();
    // -12 dBu is stored as step 180, that is (-12 + 30) × 10. Enter applies it, moves focus off
    // the field and leaves the dialog open.
    TypeAndEnter(Threshold(2), QStringLiteral("-12"));
    EXPECT_EQ(Out(2).GetLimiterThreshold(), 180);
    EXPECT_FALSE(Threshold(2)->hasFocus());
    EXPECT_TRUE(dlg->isVisible());
    Threshold(2)->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(Threshold(2), QStringLiteral("0"));
    // Escape also applies the field, here stored as 300, and the dialog neither closes nor sets a
    // result.
    QTest::keyClick(Threshold(2), Qt::Key_Escape);
    EXPECT_EQ(Out(2).GetLimiterThreshold(), 300);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);

    // The source list changes nothing.
    const int release = Out(0).GetLimiterRelease();
    // Choosing the second source entry leaves CH1's release as it was.
    Source()->setCurrentIndex(1);
    emit Source()->activated(1);
    EXPECT_EQ(Out(0).GetLimiterRelease(), release);
}

} // namespace
