// The language switch of the main view, the link buttons' images and the delay display unit.

#include "KVR6View.h"

#include "FontStatic.h"
#include "NumEdit.h"

#include "BitButton.h"
#include "ChannelLinks.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "FStatic.h"
#include "NumEdit.h"
#include "XPButton.h"

#include <QStringList>

namespace
{
// Each array holds six bitmap IDs for one language, passed in this order to SetBitmaps; zero
// entries fill the slots a button does not use.
struct Faces
{
    int chinese[6];
    int english[6];
};

QStringList FamilyItems()
{
    // Any non-zero g_Language gives the Chinese family names, zero gives the English ones.
    return g_Language
               ? QStringList{QStringLiteral("宁克"), QStringLiteral("贝塞尔"), QStringLiteral("巴特沃斯")}
               : QStringList{QStringLiteral("Link_Ril"), QStringLiteral("Bessel"),
                             QStringLiteral("Butter_W")};
}

QStringList SlopeItems()
{
    // Builds nine items: slopes of 6, 12 and so on up to 48 dB/Oct, then the off entry as index 8.
    QStringList items;
    for (int slope = 6; slope <= 48; slope += 6)
        items << QString::number(slope) + QStringLiteral("dB/Oct");
    items << (g_Language ? QStringLiteral("关闭") : QStringLiteral("OFF"));
    return items;
}

QStringList SourceItems()
{
    // Gives six source names, whose order is the index that SourceCodeToIndex returns for a source
    // code in the system block.
    return g_Language
               ? QStringList{QStringLiteral("高电平"), QStringLiteral("低电平"), QStringLiteral("蓝牙"),
                             QStringLiteral("光纤"),   QStringLiteral("播放器"), QStringLiteral("OTG")}
               : QStringList{QStringLiteral("High level"), QStringLiteral("RCA"),
                             QStringLiteral("Bluetooth"),  QStringLiteral("Optical"),
                             QStringLiteral("Player"),     QStringLiteral("OTG")};
}

void Refill(CComBoxBtn* list, const QStringList& items)
{
    // The selected index is kept across the refill, so after a language switch the list shows the
    // same position in the new text.
    const int selected = list->GetCurSel();
    list->ResetContent();
    for (const QString& item : items)
        list->AddString(item);
    list->SetCurSel(selected);
}

// The button of each delay display unit: milliseconds, inches, centimetres.
constexpr int kUnitButtons[] = {CKVR6View::kDelayUnitMs, CKVR6View::kDelayUnitInch, CKVR6View::kDelayUnitCm};
} // namespace

void CKVR6View::ApplyLanguage()
{
    // Message boxes follow the same language as the view.
    g_MsgLanguage = g_Language;
    // Only a g_Language of 1 chooses Chinese bitmaps here, while the item lists above treat any
    // non-zero value as Chinese.
    const bool zh = g_Language == 1;

    SetConnectButtonBitmap(m_bConnected != 0);
    const struct
    {
        int id;
        Faces faces;
    } bitButtons[] = {
        {kMenuButton, {{451, 443, 443, 0, 0, 0}, {771, 770, 770, 0, 0, 0}}},
        {kPresetPopup, {{692, 693, 693, 0, 0, 0}, {769, 768, 768, 0, 0, 0}}},
        {kMixWindow, {{696, 697, 697, 0, 0, 0}, {773, 772, 772, 0, 0, 0}}},
        {kResetEq, {{390, 389, 389, 0, 0, 0}, {553, 554, 554, 0, 0, 0}}},
        {kAllBypass, {{430, 429, 429, 422, 421, 421}, {549, 550, 550, 551, 552, 552}}},
    };
    // For each bit button, chooses the Chinese or English face set and passes its six IDs to
    // SetBitmaps in order.
    for (const auto& [id, faces] : bitButtons)
    {
        const int* f = zh ? faces.chinese : faces.english;
        ControlAs<CBitButton>(id)->SetBitmaps(f[0], f[1], f[2], f[3], f[4], f[5]);
    }
    const Faces delayWindow{{789, 791, 791, 0, 0, 0}, {790, 792, 792, 0, 0, 0}};
    const Faces table{{8703, 8713, 8713, 8703, 8713, 8713}, {8723, 8733, 8733, 8723, 8733, 8733}};
    const Faces polarity{{3324, 3327, 3327, 3326, 3325, 3325}, {3320, 3323, 3323, 3322, 3321, 3321}};
    const auto setXp = [this, zh](int id, const Faces& faces)
    {
        const int* f = zh ? faces.chinese : faces.english;
        ControlAs<CXPButton>(id)->SetBitmaps(f[0], f[1], f[2], f[3], f[4], f[5]);
    };
    setXp(kDelayWindow, delayWindow);
    setXp(kDataView, table);
    // All eight polarity buttons share one pair of face sets.
    for (int i = 0; i < 8; ++i)
        setXp(kPolarityFirst + i, polarity);

    FillCrossoverLists();
    FillSourceList();
    // Each select button's faces are three bases offset by the channel index, so channel 2 gets
    // 425, 405 and 415 whatever the language.
    for (int i = 0; i < kOutputChannels; ++i)
        ControlAs<CXPButton>(kSelectFirst + i)
            ->SetBitmaps(423 + i, 423 + i, 423 + i, 403 + i, 413 + i, 413 + i);
    RefreshTypeButtonTexts();
    UpdateLinkButtons();
    // The master field and the gain fields are repainted so that their text follows the new
    // language.
    ControlAs<CNumEdit>(kMasterEdit)->update();
    for (int i = 0; i < kOutputChannels; ++i)
        ControlAs<CNumEdit>(kGainEditFirst + i)->update();
    OutputSetLanguage();
    Graph()->Redraw(-1);
    update();
}

void CKVR6View::FillCrossoverLists()
{
    Refill(ControlAs<CComBoxBtn>(kHpFamily), FamilyItems());
    Refill(ControlAs<CComBoxBtn>(kHpSlope), SlopeItems());
    Refill(ControlAs<CComBoxBtn>(kLpFamily), FamilyItems());
    Refill(ControlAs<CComBoxBtn>(kLpSlope), SlopeItems());
}

void CKVR6View::FillSourceList()
{
    CComBoxBtn* source = ControlAs<CComBoxBtn>(kSourceList);
    source->ResetContent();
    for (const QString& item : SourceItems())
        source->AddString(item);
    source->EnableHoverFocus(true);
    source->SetCurSel(SourceCodeToIndex(g_SystemBlock[kSysInputSource]));
}

void CKVR6View::UpdateLinkButtons()
{
    const bool zh = g_Language == 1;
    for (int i = 0; i < kOutputChannels; ++i)
    {
        const int group = g_ViewLinkGroup[i];
        CXPButton* link = ControlAs<CXPButton>(kLinkFirst + i);
        // Groups 1 to 6 each have one face per language: 923 + 2 × group in Chinese, 924 + 2 ×
        // group in English, so group 3 shows 929 or 930.
        if (group >= 1 && group <= 6)
        {
            const int face = (zh ? 923 : 924) + 2 * group;
            link->SetBitmaps(face, face, face, 0, 0, 0);
        }
        else if (group == 0 || group == kNoViewLink)
        {
            if (zh)
                link->SetBitmaps(922, 920, 920, 0, 0, 0);
            else
                link->SetBitmaps(937, 921, 921, 0, 0, 0);
        }
    }
}

void CKVR6View::SetUnitIndicator(int index, bool on)
{
    // The state is recorded so that OnUnitMs can tell which other indicators it has to switch off.
    m_UnitIndicatorOn[static_cast<std::size_t>(index)] = on;
    // The on and off states swap the first and third bitmap IDs and keep 462 in the middle.
    if (on)
        ControlAs<CBitButton>(kUnitIndicatorFirst + index)->SetBitmaps(461, 462, 460, 0, 0, 0);
    else
        ControlAs<CBitButton>(kUnitIndicatorFirst + index)->SetBitmaps(460, 462, 461, 0, 0, 0);
}

void CKVR6View::SetDelayUnit(int unit)
{
    // The button of the previous unit is unchecked only if that unit is 0 to 2; an out-of-range
    // new unit is stored but checks no button.
    if (g_DelayUnit >= 0 && g_DelayUnit <= 2)
        ControlAs<CBitButton>(kUnitButtons[g_DelayUnit])->SetCheck(0);
    g_DelayUnit = unit;
    if (unit >= 0 && unit <= 2)
        ControlAs<CBitButton>(kUnitButtons[unit])->SetCheck(1);
    // Every position delay field is switched to the display mode of the new unit.
    for (int k = 0; k < kPositionCount; ++k)
        ControlAs<CNumEdit>(kDelayFieldFirst + k)->SetMode(unit, QString());
}

void CKVR6View::OnUnitMs()
{
    SetDelayUnit(0);
    SetUnitIndicator(0, true);
    // Indicators 1 and 2 are switched off only where they are on, which leaves indicator 0 as the
    // only one lit.
    for (int index : {1, 2})
        if (m_UnitIndicatorOn[static_cast<std::size_t>(index)])
            SetUnitIndicator(index, false);
}
