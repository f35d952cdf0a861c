/*
 * Builds the channel link popup as a fixed-size, frameless tool window sized to its background
 * picture, holding ten picture buttons laid out from the kPlaces table. The constructor creates
 * the buttons in kButtonIds order, then positions, shows and enables them, and finally calls
 * OnInitDialog to pick the title and pictures by g_Language. A click reaches OnButton, which turns
 * the button id into a code and posts it to the notify window. Button maps an id back to its
 * widget.
 */
#include "hLinkDialog.h"

#include "ArtLibrary.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "FontStatic.h"
#include "PostUserMessage.h"
#include "UserMessages.h"
#include "XPButton.h"

namespace
{
// One row of kPlaces: a button id, its place, its picture ids for each language, and whether it is
// shown and enabled.
struct ButtonPlace
{
    int id;
    int x;
    int y;
    int chinese;
    int english;
    bool shown;
};

// Places in dialog units, pictures in Chinese and English.
constexpr ButtonPlace kPlaces[] = {
    {1977, 0, 0, 895, 896, true},  {1978, 0, 12, 898, 899, true}, {1979, 36, 26, 900, 901, false},
    {1980, 0, 24, 904, 905, true}, {1981, 0, 36, 907, 908, true}, {1982, 0, 48, 910, 911, true},
    {1983, 0, 60, 913, 914, true}, {1984, 0, 72, 916, 917, true}, {1985, 0, 84, 918, 919, true},
    {1986, 23, 71, 0, 0, false},
};
} // namespace

ChLinkDialog::ChLinkDialog(QWidget* parent) : CSkinDialog(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    const QSize size = ArtLibrary::Size(kBackground);
    m_nWidth = size.width();
    m_nHeight = size.height();
    setFixedSize(size);
    SetBackground(kBackground);
    SetKeyRule(KeyRule::Keep);
    // m_Buttons[i] holds the button for kButtonIds[i]; Button relies on this pairing of indexes.
    for (std::size_t i = 0; i < kButtonIds.size(); ++i)
    {
        const int id = kButtonIds[i];
        auto* button = new CXPButton(id, this);
        m_Buttons[i] = button;
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnButton(id); });
    }
    // Every id in kPlaces is also in kButtonIds, so Button never returns null here. Buttons 1979
    // and 1986 are placed but stay hidden and disabled; each button is 12 by 9 dialog units.
    for (const ButtonPlace& place : kPlaces)
    {
        CXPButton* button = Button(place.id);
        button->move(DialogUnits::Point(place.x, place.y));
        button->resize(DialogUnits::Size(12, 9));
        button->setVisible(place.shown);
        button->setEnabled(place.shown);
    }
    OnInitDialog();
}

// Linear search over the ten ids; the index found in kButtonIds is the index into m_Buttons.
CXPButton* ChLinkDialog::Button(int id) const
{
    for (std::size_t i = 0; i < kButtonIds.size(); ++i)
        if (kButtonIds[i] == id)
            return m_Buttons[i];
    return nullptr;
}

void ChLinkDialog::OnInitDialog()
{
    const bool chinese = g_Language != 0;
    setWindowTitle(chinese ? QStringLiteral("通道联调") : QStringLiteral("Channel Link"));
    for (const ButtonPlace& place : kPlaces)
    {
        // Button 1986 has picture 0 in both languages.
        const int picture = chinese ? place.chinese : place.english;
        Button(place.id)->SetBitmaps(picture, picture, 0, 0, 0, 0);
    }
}

unsigned ChLinkDialog::CaptionHitTest(const QPoint& globalPoint)
{
    if (!rect().contains(mapFromGlobal(globalPoint)))
    {
        // Only a point outside the popup's own rectangle sets the drag flag that IsDragging
        // reports.
        m_bDragging = 1;
        return 2;
    }
    return 1;
}

void ChLinkDialog::OnButton(int id)
{
    CXPButton* unlink = Button(1977);
    CXPButton* byDefault = Button(1979);
    switch (id)
    {
    // The first four cases also set the states of buttons 1977 and 1979 before posting their code:
    // 255, 9, 8 and 1.
    case 1977:
        unlink->SetState(0);
        byDefault->SetState(1);
        Post(255);
        break;
    case 1978:
        unlink->SetState(0);
        byDefault->SetState(1);
        Post(9);
        break;
    case 1979:
        unlink->SetState(1);
        byDefault->SetState(0);
        Post(8);
        break;
    case 1980:
        unlink->SetState(1);
        byDefault->SetState(1);
        Post(1);
        break;
    case 1981:
    case 1982:
    case 1983:
    case 1984:
    case 1985:
        // Ids 1981 to 1985 give codes 2 to 6; for example, 1983 minus 1979 posts 4.
        Post(id - 1979);
        break;
    case 1986:
        PostUserMessage(m_pNotifyWnd, UM_LINK_SPARE, 0, 0);
        break;
    default:
        break;
    }
}

void ChLinkDialog::Post(int wParam) const
{
    PostUserMessage(m_pNotifyWnd, UM_LINK_GROUP_SELECTED, wParam, 0);
}
