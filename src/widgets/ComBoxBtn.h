#pragma once

// A skinned push button that works as a drop-down list without an edit field: a picture for its
// normal and hover looks with the chosen entry as caption. A click opens the popup list below the
// button (above it at the bottom of the work area); a pick, or a wheel notch over the button,
// shows the entry and posts UM_LIST_SELECT (notify id, index) to the button's parent. The parent
// also gets the ordinary clicked() of the button.

#include "TextFit.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>

class CDropWnd;
class CDropListBox;

class CComBoxBtn : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kMaxPopupHeight = 130;
    // The mix matrix's attack-time list hands the activation back to its dialog when the pointer
    // leaves it.
    static constexpr int kAttackListId = 2398;

    struct TextLayout
    {
        int leftInset = 5;
        int rightInset = 10;
        Qt::Alignment alignment = Qt::AlignHCenter;
    };

    explicit CComBoxBtn(int controlId = 0, QWidget* parent = nullptr);
    ~CComBoxBtn() override;

    void SetBitmaps(int normal, int hover);
    // A later call replaces the popup by a new, empty one.
    bool CreateList(QWidget* parent, int notifyId);
    int AddString(const QString& text);
    int InsertString(int index, const QString& text);
    void ResetContent();
    void EnableHoverFocus(bool on) { m_HoverFocus = on; }
    // Shows the entry without notifying anybody; an index outside the list changes nothing.
    void SetCurSel(int index);
    int GetCurSel() const;
    void SetDisabledBitmap(int id) { m_DisabledBitmap = id; }
    void SetTextColors(const QColor& normal, const QColor& hover);
    void SetHighlightColor(const QColor& colour) { m_HighlightColour = colour; }
    void SetHighlight(bool on);
    void SetFonts(const QFont& normal, const QFont& hover);
    void SetTextLayout(const TextLayout& layout);

    CDropWnd* Popup() const { return m_Popup; }
    CDropListBox* List() const;
    int NotifyId() const { return m_NotifyId; }
    bool IsHovering() const { return m_Hover; }
    // The popup's place at its last showing, in screen coordinates.
    QRect PopupRect() const { return m_PopupRect; }
    // The picture, caption colour and font that the next paint uses.
    int CurrentBitmapId() const;
    QColor CurrentTextColor() const;
    QFont CurrentFont() const;
    // The shown entry's text as the next paint draws it, fitted between the insets.
    FittedText Caption() const;

    // Places and shows the popup.
    void ShowList();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnListSelect(int index);
    void ShowEntry(int index);
    void FitToBitmap(int id);
    void PostSelection(int index);

    int m_NormalBitmap = 0;
    int m_HoverBitmap = 0;
    int m_DisabledBitmap = 0;
    QColor m_NormalColour{255, 255, 255};
    QColor m_HoverColour{255, 255, 255};
    QColor m_HighlightColour{255, 0, 0};
    QColor m_DisabledColour{155, 155, 155};
    QFont m_NormalFont;
    QFont m_HoverFont;
    bool m_Highlight = false;
    bool m_Hover = false;
    CDropWnd* m_Popup = nullptr;
    int m_PopupWidth = 0;
    int m_NotifyId = 0;
    QRect m_PopupRect;
    int m_WheelAccumulator = 0;
    bool m_HoverFocus = false;
    QPoint m_LastMouse;
    TextLayout m_Layout;
    bool m_JustOpened = false;
};
