// The controls' part of the gallery: every control in each of its states and in both languages,
// and every picture of the art, on the program's graphite.

#include "ArtLibrary.h"
#include "ArtTable.h"
#include "BitButton.h"
#include "BtnPng.h"
#include "ButtonRadio.h"
#include "ChEnEdit.h"
#include "ColorListCtrl.h"
#include "ComBoxBtn.h"
#include "DropBtn.h"
#include "DropListBox.h"
#include "DropWnd.h"
#include "EnTabCtrl.h"
#include "FontStatic.h"
#include "GalleryFolder.h"
#include "GradientProgressCtrl.h"
#include "HyLink.h"
#include "LanguageSource.h"
#include "MuteStatic.h"
#include "MyProgressCtrl.h"
#include "PassWordEdit.h"
#include "ProgramFont.h"
#include "SLamp.h"
#include "SxGroupBox.h"
#include "TransparentStatic.h"
#include "WidgetTest.h"
#include "XPButton.h"
#include "xSkinButton.h"

#include <QPainter>
#include <QTest>

#include <functional>

namespace
{

// Fill colour for every sheet and for the host's window, so a control that leaves pixels unpainted
// shows this colour in its shot.
const QColor kGraphite(0x24, 0x28, 0x2E);
// Pen colour for sheet captions; several tests below also use it as a control's text or title
// colour.
const QColor kCaption(0xC9, 0xCE, 0xD6);

// One entry on a sheet: the picture and the text drawn beneath it.
struct Tile
{
    QString caption;
    QImage image;
};

// Tiles laid out in rows, each with its caption below it.
class Sheet
{
public:
    // Tiles keep the order they were added in; Render places them in that order.
    void Add(const QString& caption, const QImage& image) { m_Tiles.push_back({caption, image}); }

    // Lays the tiles out left to right, wrapping at kRowWidth, and paints them on a graphite
    // image. For example, three tiles 300 px wide land at x = 12 and 324; the third would end at
    // 936 > 900, so it starts a new row at x = 12, one row height plus 28 px lower.
    QImage Render() const
    {
        constexpr int kMargin = 12;
        constexpr int kCaptionHeight = 16;
        constexpr int kRowWidth = 900;
        int x = kMargin;
        int y = kMargin;
        int rowHeight = 0;
        std::vector<QPoint> places;
        int width = 0;
        for (const Tile& tile : m_Tiles)
        {
            // A picture narrower than 90 px still takes 90 px, so its caption has room.
            const int tileWidth = std::max(tile.image.width(), 90);
            // The x > kMargin test stops the wrap at the start of a row, so a tile wider than the
            // row is placed alone on its own row instead of wrapping forever.
            if (x + tileWidth > kRowWidth && x > kMargin)
            {
                x = kMargin;
                // A new row starts below the tallest picture of the finished row and its caption
                // band.
                y += rowHeight + kCaptionHeight + kMargin;
                rowHeight = 0;
            }
            places.emplace_back(x, y);
            x += tileWidth + kMargin;
            // x already includes the trailing margin, so width ends up as the right edge of the
            // widest row plus kMargin.
            width = std::max(width, x);
            rowHeight = std::max(rowHeight, tile.image.height());
        }
        // With no tiles, width falls back to 100 and height to 12 + 0 + 16 + 12 = 40, so the image
        // is never empty.
        QImage sheet(std::max(width, 100), y + rowHeight + kCaptionHeight + kMargin, QImage::Format_RGB32);
        sheet.fill(kGraphite);
        QPainter painter(&sheet);
        painter.setFont(ProgramFont::Chinese(11));
        painter.setPen(kCaption);
        for (std::size_t i = 0; i < m_Tiles.size(); ++i)
        {
            painter.drawImage(places[i], m_Tiles[i].image);
            // The text baseline sits 12 px below the picture's bottom, inside the 16 px caption
            // band.
            painter.drawText(QPoint(places[i].x(), places[i].y() + m_Tiles[i].image.height() + 12),
                             m_Tiles[i].caption);
        }
        return sheet;
    }

private:
    std::vector<Tile> m_Tiles;
};

// Fixture for the controls' pictures: the WidgetTest host gets a graphite window, and the helpers
// below place, grab and collect controls into sheets saved to the gallery.
class Gallery : public WidgetTest
{
protected:
    // The base SetUp runs first, so the palette change is applied to the host it prepares.
    void SetUp() override
    {
        WidgetTest::SetUp();
        QPalette palette = host.palette();
        // Only the Window role is changed, which is what the host paints behind its children.
        palette.setColor(QPalette::Window, kGraphite);
        host.setPalette(palette);
    }

    // Renders the sheet and hands the image to SaveToGallery under the given name.
    static void Save(const Sheet& sheet, const QString& name) { SaveToGallery(sheet.Render(), name); }

    // Runs draw once in English and once in Chinese; the lambda given to LanguageSource returns 1
    // for the Chinese pass and 0 otherwise.
    void ForEachLanguage(const std::function<void(bool chinese, const QString& suffix)>& draw)
    {
        for (const bool chinese : {false, true})
        {
            // Called before each pass, so both passes start from the same state.
            ParkPointer();
            LanguageSource::Set([chinese] { return chinese ? 1 : 0; });
            draw(chinese, chinese ? QStringLiteral("zh") : QStringLiteral("en"));
        }
        // An empty function is set once both passes are done, so the Chinese pass's lambda is not
        // left in place for later tests.
        LanguageSource::Set({});
    }

    // A control shown alone on the graphite host, grabbed with whatever it lets show through.
    template <typename Control> Control* Place(Control* control, const QPoint& at = QPoint(10, 10))
    {
        // The host becomes the parent, so controls a test does not delete are destroyed with the
        // host.
        control->setParent(&host);
        control->move(at);
        control->show();
        // Returning the same pointer lets a test create and place a control in one expression.
        return control;
    }

    // Renders the widget and its children into an image without needing it on screen.
    static QImage Shot(QWidget* widget) { return widget->grab().toImage(); }

    // The drop-down's list opened, its picture added to the sheet, and closed again.
    template <typename DropDown> static void AddPopup(Sheet& sheet, DropDown* dropDown)
    {
        dropDown->ShowList();
        QCoreApplication::processEvents(); // the scroll bar settles on the popup's size
        sheet.Add(QStringLiteral("its popup"), Shot(dropDown->Popup()));
        // Hiding the popup again keeps it out of later shots and out of the next drop-down's
        // popup.
        dropDown->Popup()->hide();
    }
};

TEST_F(Gallery, EveryPictureOfTheArt)
{
    Sheet sheet;
    // Each table entry may carry a picture for each language; an id of 0 means there is none for
    // that language and is skipped.
    for (const ArtEntry& entry : ArtTable())
    {
        for (int id : {entry.id, entry.chineseId})
        {
            if (id == 0)
                continue;
            const QImage image = ArtLibrary::Image(id);
            // The failing id is streamed into the message, and the test stops at the first picture
            // that does not load.
            ASSERT_FALSE(image.isNull()) << id;
            sheet.Add(QString::number(id) + (ArtLibrary::IsChineseId(id) ? QStringLiteral(" zh") : QString()),
                      image);
            // Each picture is also saved alone, named after its id, besides appearing on the
            // combined sheet.
            SaveToGallery(image, QStringLiteral("art_%1").arg(id));
        }
    }
    Save(sheet, QStringLiteral("art"));
}

TEST_F(Gallery, BitButtons)
{
    ForEachLanguage(
        [&](bool chinese, const QString& suffix)
        {
            Sheet sheet;
            // The three art ids for the plain button's states are chosen by language.
            const int normal = chinese ? 475 : 478;
            const int hover = chinese ? 474 : 477;
            const int down = chinese ? 476 : 479;
            auto shoot = [&](const QString& caption, const std::function<void(CBitButton*)>& setUp)
            {
                auto* button = Place(new CBitButton(2409));
                button->SetBitmaps(normal, hover, down, 0, 0, 0);
                setUp(button);
                sheet.Add(caption, Shot(button));
                delete button;
            };
            shoot(QStringLiteral("normal"), [](CBitButton*) {});
            shoot(QStringLiteral("hover"), [](CBitButton* b) { b->SetHover(true); });
            shoot(QStringLiteral("down"),
                  [](CBitButton* b)
                  {
                      b->SetHover(true);
                      // The press comes after SetHover, so the shot shows the pressed look while
                      // the pointer is over the button.
                      QTest::mousePress(b, Qt::LeftButton, {}, QPoint(4, 4));
                  });
            auto preset = [&](const QString& caption, int check, bool hoverOn)
            {
                auto* button = Place(new CBitButton(2419));
                button->SetBitmaps(463, 459, 464, 0, 0, 0);
                // Only the first three font slots are filled; the others are left empty with
                // std::nullopt.
                button->SetFonts(ProgramFont::Arial(16), ProgramFont::Arial(16), ProgramFont::Arial(16),
                                 std::nullopt, std::nullopt, std::nullopt);
                button->SetTextColors(Qt::white, Qt::white, Qt::white, Qt::white, Qt::white, Qt::white);
                button->setText(chinese ? QStringLiteral("流行音乐") : QStringLiteral("Pop music"));
                // check and hoverOn are applied last, after the bitmaps, fonts and text, so the
                // shot shows the combined state.
                button->SetCheck(check);
                button->SetHover(hoverOn);
                sheet.Add(caption, Shot(button));
                delete button;
            };
            preset(QStringLiteral("preset"), 0, false);
            preset(QStringLiteral("preset hover"), 0, true);
            auto mark = [&](const QString& caption, int check)
            {
                auto* button = Place(new CBitButton(2411));
                // The last three ids are all the same, so the checked look uses one picture
                // whatever else is set.
                button->SetBitmaps(575, 574, 576, 576, 576, 576);
                button->SetCheck(check);
                sheet.Add(caption, Shot(button));
                delete button;
            };
            mark(QStringLiteral("mark off"), 0);
            mark(QStringLiteral("mark on"), 1);
            auto* disabled = Place(new CBitButton(2408));
            disabled->SetBitmaps(463, 459, 464, 0, 0, 0);
            // Disabled art is chosen by language, and setEnabled(false) follows so the control
            // paints with it.
            disabled->SetDisabledBitmaps(chinese ? 469 : 472, 0);
            disabled->setEnabled(false);
            sheet.Add(QStringLiteral("disabled"), Shot(disabled));
            // The disabled button is not deleted; the host owns it from here on.
            Save(sheet, QStringLiteral("BitButton_") + suffix);
        });
}

TEST_F(Gallery, XPButtons)
{
    ForEachLanguage(
        [&](bool chinese, const QString& suffix)
        {
            Sheet sheet;
            auto shoot = [&](const QString& caption, int on1, int on2, int state, bool hover)
            {
                auto* button = Place(new CXPButton(1413));
                // The first three slots take on1, on2, on2 and the last three repeat them, so both
                // state sets look alike.
                button->SetBitmaps(on1, on2, on2, on1, on2, on2);
                button->SetState(state);
                if (hover)
                    HoverOver(button);
                sheet.Add(caption, Shot(button));
                delete button;
            };
            // The four connection shots differ in their art pair and in whether the pointer
            // hovers; the state passed is 1 for each.
            shoot(QStringLiteral("connected"), chinese ? 8741 : 8743, chinese ? 8750 : 8752, 1, false);
            shoot(QStringLiteral("connected hover"), chinese ? 8741 : 8743, chinese ? 8750 : 8752, 1, true);
            shoot(QStringLiteral("connect"), chinese ? 8751 : 8753, chinese ? 8740 : 8742, 1, false);
            shoot(QStringLiteral("connect hover"), chinese ? 8751 : 8753, chinese ? 8740 : 8742, 1, true);
            auto mute = [&](const QString& caption, int state, bool hover)
            {
                auto* button = Place(new CXPButton(6052));
                button->SetBitmaps(235, 234, 234, 236, 548, 236);
                button->SetState(state);
                if (hover)
                    HoverOver(button);
                sheet.Add(caption, Shot(button));
                delete button;
            };
            // State 1 and state 0 are each shot with and without hover.
            mute(QStringLiteral("on"), 1, false);
            mute(QStringLiteral("on hover"), 1, true);
            mute(QStringLiteral("muted"), 0, false);
            mute(QStringLiteral("muted hover"), 0, true);
            auto* bypass = Place(new CXPButton(5320));
            bypass->SetBitmaps(8832, 8833, 8833, 8830, 8831, 8831);
            bypass->SetDisabledBitmaps(237, 237);
            // SetDisabled comes after the disabled bitmaps are set, so the shot uses them.
            bypass->SetDisabled(true);
            sheet.Add(QStringLiteral("disabled"), Shot(bypass));
            Save(sheet, QStringLiteral("XPButton_") + suffix);
        });
}

TEST_F(Gallery, PngButtonsOnAPanel)
{
    ForEachLanguage(
        [&](bool, const QString& suffix)
        {
            Sheet sheet;
            // A background button parented straight to the host, unlike Place; the four small
            // buttons below are its children and are grabbed with it.
            auto* panel = new CBitButton(0, &host);
            // The art here is chosen by LanguageSource::IsChinese, which reads the source
            // ForEachLanguage has just set, not the lambda's first argument.
            panel->SetBitmaps(LanguageSource::IsChinese() ? 457 : 458, 0, 0, 0, 0, 0);
            panel->setEnabled(true);
            panel->move(0, 0);
            panel->show();
            // One state per button, applied after its pictures are loaded: none, hover, checked
            // and disabled.
            const std::array<std::pair<const char*, std::function<void(CBtnPng*)>>, 4> states{{
                {"normal", [](CBtnPng*) {}},
                {"hover", [](CBtnPng* b) { b->SetHover(true); }},
                {"checked", [](CBtnPng* b) { b->SetCheck(1); }},
                {"disabled", [](CBtnPng* b) { b->setEnabled(false); }},
            }};
            // Buttons go in at x = 40, 100, 160 and 220, all at y = 60 on the panel.
            int x = 40;
            for (const auto& [name, setUp] : states)
            {
                auto* small = new CBtnPng(2700, panel);
                small->move(x, 60);
                small->LoadPngs(432, 431, 431);
                small->LoadCheckedPngs(431, 431, 431);
                small->LoadDisabledPngs(432, 432);
                small->LoadLanguagePngs(434, 433, 433, 433, 433, 433);
                small->show();
                setUp(small);
                x += 60;
            }
            // Lets the children settle before the panel is grabbed, since the shot is taken of the
            // panel, not of each button.
            QCoreApplication::processEvents();
            sheet.Add(
                QStringLiteral("normal, hover, checked, disabled; the Chinese set shows large speakers"),
                Shot(panel));
            Save(sheet, QStringLiteral("BtnPng_") + suffix);
            // Deleting the panel also deletes the four buttons, as Qt deletes children with their
            // parent.
            delete panel;
        });
}

TEST_F(Gallery, LabelsAndGroupBoxes)
{
    ForEachLanguage(
        [&](bool chinese, const QString& suffix)
        {
            Sheet sheet;
            auto* font = Place(new CFontStatic);
            font->resize(160, 24);
            font->SetTextStyle(QStringLiteral("Arial"), 16, kCaption, 0x40);
            font->SetText(chinese ? QStringLiteral("主音量 -6dB") : QStringLiteral("Master -6dB"));
            sheet.Add(QStringLiteral("CFontStatic"), Shot(font));
            // The same control is shot again after its background and text colours change, to show
            // both looks.
            font->SetBkColor(QColor(227, 228, 238));
            font->SetTextColor(Qt::black);
            sheet.Add(QStringLiteral("CFontStatic on colour"), Shot(font));

            auto* transparent = Place(new CTransparentStatic(nullptr, SS_CENTER | SS_CENTERIMAGE));
            transparent->resize(180, 24);
            transparent->SetTextColor(Qt::white);
            transparent->setText(chinese ? QStringLiteral("从电脑调用所有组数据")
                                         : QStringLiteral("Recall all data from PC"));
            sheet.Add(QStringLiteral("CTransparentStatic"), Shot(transparent));

            // State 1 is shot first and then state 0, each on a fresh control that is deleted
            // after its shot.
            for (int state : {1, 0})
            {
                auto* mute = Place(new CMuteStatic);
                mute->resize(60, 24);
                mute->SetLanguage(chinese ? 1 : 0);
                mute->SetState(state);
                sheet.Add(state != 0 ? QStringLiteral("CMuteStatic on") : QStringLiteral("CMuteStatic off"),
                          Shot(mute));
                delete mute;
            }
            auto* link = Place(new CHyLink(nullptr, SS_CENTERIMAGE));
            link->resize(200, 20);
            link->setText(QStringLiteral("https://example.com/qad-320-pro"));
            sheet.Add(QStringLiteral("CHyLink"), Shot(link));
            // The link is shot again after the pointer is moved over it.
            HoverOver(link);
            sheet.Add(QStringLiteral("CHyLink hover"), Shot(link));

            // Each of the three title alignments gets a fresh box, shot enabled and then disabled.
            for (int alignment :
                 {CSxGroupBox::kAlignLeft, CSxGroupBox::kAlignCentre, CSxGroupBox::kAlignRight})
            {
                auto* box = Place(new CSxGroupBox(nullptr, chinese ? QStringLiteral("固件文件")
                                                                   : QStringLiteral("Hex File")));
                box->resize(200, 70);
                box->SetTitleColor(kCaption, false);
                box->SetAlignment(alignment);
                sheet.Add(QStringLiteral("CSxGroupBox"), Shot(box));
                box->setEnabled(false);
                sheet.Add(QStringLiteral("disabled"), Shot(box));
                delete box;
            }
            for (auto kind : {CButtonRadio::kRadio, CButtonRadio::kCheckBox})
            {
                auto* radio = Place(new CButtonRadio(kind));
                radio->setText(chinese ? QStringLiteral("存储单组数据到电脑")
                                       : QStringLiteral("Store data to PC"));
                radio->SetTextColor(kCaption);
                // The size is taken from sizeHint after the text is set, so the shot fits the
                // whole text.
                radio->resize(radio->sizeHint());
                radio->setChecked(true);
                sheet.Add(QStringLiteral("CButtonRadio"), Shot(radio));
                delete radio;
            }
            Save(sheet, QStringLiteral("Labels_") + suffix);
        });
}

TEST_F(Gallery, Meters)
{
    ForEachLanguage(
        [&](bool, const QString& suffix)
        {
            Sheet sheet;
            auto* lamp = Place(new CSLamp);
            lamp->resize(216, 10);
            lamp->Init();
            // Four levels are shown on the same lamp, each shot after its SetLevel calls.
            for (int level : {0, 10, 25, 40})
            {
                // For level 0 the lamp first gets 38 and then 0, so that shot comes after a drop
                // from a raised level; other levels are set twice to the same value.
                lamp->SetLevel(level == 0 ? 38 : level);
                lamp->SetLevel(level);
                sheet.Add(QStringLiteral("CSLamp %1").arg(level), Shot(lamp));
            }
            auto* gradient = Place(new CGradientProgressCtrl);
            gradient->resize(300, 16);
            gradient->EnableText(true);
            // Empty, a third and full, with the text drawn on the bar.
            for (int position : {0, 33, 100})
            {
                gradient->SetPos(position);
                sheet.Add(QStringLiteral("CGradientProgressCtrl %1").arg(position), Shot(gradient));
            }
            auto* bitmap = Place(new CMyProgressCtrl);
            bitmap->SetBkBitmap(411);
            bitmap->SetFillBitmap(410);
            // The control takes the size of its background art, and positions run over a range of
            // 0 to 100.
            bitmap->resize(ArtLibrary::Size(411));
            bitmap->setRange(0, 100);
            for (int position : {0, 60, 100})
            {
                bitmap->SetPos(position);
                sheet.Add(QStringLiteral("CMyProgressCtrl %1").arg(position), Shot(bitmap));
            }
            auto* edit = Place(new CChEnEdit);
            edit->resize(160, 22);
            // Mixed Latin and Chinese text in one field.
            edit->setText(QStringLiteral("ab 流行"));
            sheet.Add(QStringLiteral("CChEnEdit"), Shot(edit));
            auto* password = Place(new CPassWordEdit);
            password->resize(120, 22);
            // Password echo is set before the text, so the shot shows masked characters.
            password->setEchoMode(QLineEdit::Password);
            password->setText(QStringLiteral("507A9"));
            sheet.Add(QStringLiteral("CPassWordEdit"), Shot(password));
            Save(sheet, QStringLiteral("Meters_") + suffix);
        });
}

} // namespace

TEST_F(Gallery, TabsDropListSkinButtonsAndColourList)
{
    Sheet sheet;
    // The custom look is switched on before the tab control is created and off again after it is
    // deleted, so later tab controls are not drawn with it.
    CEnTabCtrl::EnableCustomLook(true, 31);
    auto* tabs = Place(new CEnTabCtrl);
    tabs->SetBkgndColor(QColor(227, 228, 238));
    tabs->SetDrawMode(2);
    tabs->SetFixedTabWidth(70);
    tabs->resize(600, 90);
    for (int i = 0; i < 6; ++i)
        tabs->InsertItem(i, QStringLiteral("CH%1").arg(i + 1));
    // The second tab is selected so the shot shows a selected tab beside unselected ones.
    tabs->SetCurSel(1);
    sheet.Add(QStringLiteral("tabs, look 31"), Shot(tabs));
    // A small picture drawn in code on a transparent ground, so the tabs have an image that does
    // not depend on the art library.
    QImage speaker(16, 16, QImage::Format_ARGB32);
    speaker.fill(Qt::transparent);
    {
        QPainter painter(&speaker);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xF0, 0xC0, 0x40));
        painter.drawPolygon(QPolygon(
            {QPoint(2, 6), QPoint(6, 6), QPoint(11, 2), QPoint(11, 14), QPoint(6, 10), QPoint(2, 10)}));
    }
    tabs->SetImageList({speaker});
    // Only the first two tabs show the picture; the others have none, so both kinds appear in one
    // shot.
    tabs->SetItemImage(0, 0);
    tabs->SetItemImage(1, 0);
    sheet.Add(QStringLiteral("tabs with pictures"), Shot(tabs));
    delete tabs;
    CEnTabCtrl::EnableCustomLook(false, 0);

    auto* combo = Place(new CComBoxBtn(2390));
    combo->SetBitmaps(463, 459);
    // The list has to exist before strings and group strings are added to it.
    combo->CreateList(&host, 1);
    for (const char* text : {"Butterworth", "Bessel", "Linkwitz-Riley"})
        combo->AddString(QString::fromLatin1(text));
    // Group strings are added to the list directly, with their own pair of colours.
    combo->List()->AddGroupString(QStringLiteral("Group"), 2, Qt::yellow, Qt::white);
    combo->List()->AddGroupString(QStringLiteral("In group"), 2, Qt::white, Qt::white);
    combo->SetCurSel(1);
    sheet.Add(QStringLiteral("drop-down button"), Shot(combo));
    AddPopup(sheet, combo);
    delete combo;

    auto* drop = Place(new CDropBtn(2450));
    drop->resize(120, 22);
    // Initialize comes after resize and before the strings are added.
    drop->Initialize(2);
    for (const char* text : {"ms", "cm", "inch", "Linkwitz-Riley 24 dB per octave"})
        drop->AddString(QString::fromLatin1(text));
    drop->SetCurSel(0);
    sheet.Add(QStringLiteral("self-drawn drop-down"), Shot(drop));
    HoverOver(drop);
    sheet.Add(QStringLiteral("hover"), Shot(drop));
    // The pointer is moved off the control before the next shot, so the long entry is shown
    // without hover.
    MoveAwayFrom(drop);
    // The longest entry is selected so the shot shows how text wider than the 120 px control is
    // drawn.
    drop->SetCurSel(3);
    sheet.Add(QStringLiteral("long entry"), Shot(drop));
    AddPopup(sheet, drop);
    delete drop;

    for (const bool checked : {false, true})
    {
        // A fresh check-box skin button for each check state, deleted after its shot.
        auto* skin = Place(new CxSkinButton(1, CxSkinButton::kCheckBox));
        skin->resize(100, 30);
        skin->setText(QStringLiteral("Start"));
        skin->SetCheck(checked ? 1 : 0);
        sheet.Add(checked ? QStringLiteral("skin checked") : QStringLiteral("skin button"), Shot(skin));
        delete skin;
    }

    auto* list = Place(new CColorListCtrl);
    list->resize(260, 110);
    list->InsertColumn(0, QStringLiteral("Band"), 120);
    list->InsertColumn(1, QStringLiteral("Gain"), 120);
    for (int i = 0; i < 3; ++i)
        list->InsertItem(i, QStringLiteral("Band %1").arg(i + 1));
    // Row 1 alone gets its own pair of colours, so the shot shows it beside rows in the default
    // look.
    list->SetRowColor(1, Qt::white, QColor(0, 120, 215));
    sheet.Add(QStringLiteral("colour list"), Shot(list));
    delete list;
    Save(sheet, QStringLiteral("tabs_lists_skins"));
}
