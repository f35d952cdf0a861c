#pragma once

// A drop-down list button that paints itself: a black frame around a light fill (a second fill
// while the pointer is over it), the chosen entry left-aligned and a filled triangle at the right,
// both in the arrow colour. A click opens the same popup list as CComBoxBtn, placed as its popup
// is: below the button, above it where the screen ends; a pick shows the entry and posts
// UM_LIST_SELECT (notify id, index) to the button's parent. There is no wheel stepping and no
// picture.

#include "TextFit.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPolygon>
#include <QRect>

#include <optional>

class CDropWnd;
class CDropListBox;

class CDropBtn : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kMaxPopupHeight = 100;
    static constexpr int kCaptionLeft = 5;
    // The cell height of the button's own Arial, which its popup's rows take.
    static constexpr int kOwnFontHeight = 15;
    static inline const QColor kDefaultBackground{255, 217, 205};
    static inline const QColor kDefaultHoverBackground{233, 229, 255};
    static inline const QColor kDefaultArrow{0, 255, 0};
    static inline const QColor kFrame{0, 0, 0};

    explicit CDropBtn(int controlId = 0, QWidget* parent = nullptr);
    ~CDropBtn() override;

    // An invalid background takes both default fills, an invalid arrow colour the default green,
    // no font the button's own Arial of cell height 15. The popup is as wide as the button is now.
    // A later call replaces the popup by a new, empty one.
    bool Initialize(int notifyId, const QColor& background = QColor(),
                    const QColor& hoverBackground = QColor(), const QColor& arrow = QColor(),
                    const std::optional<QFont>& font = std::nullopt);
    int AddString(const QString& text);
    // Shows the entry without notifying anybody; an index outside the list changes nothing.
    void SetCurSel(int index);
    int GetCurSel() const;

    CDropWnd* Popup() const { return m_Popup; }
    CDropListBox* List() const;
    int NotifyId() const { return m_NotifyId; }
    bool IsHoverLook() const { return m_HoverLook; }
    QColor ArrowColor() const { return m_Arrow; }
    QFont CaptionFont() const { return m_Font; }
    // The popup's place at its last showing, in screen coordinates.
    QRect PopupRect() const { return m_PopupRect; }
    // Where the caption and the arrow go at the button's present size, in widget pixels.
    QRect CaptionRect() const;
    QPolygon ArrowTriangle() const;
    // The shown entry's text as the next paint draws it, fitted into CaptionRect.
    FittedText Caption() const;

    // Places and shows the popup.
    void ShowList();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void OnListSelect(int index);
    void SetHoverLook(bool on);
    bool PopupShown() const;

    int m_PopupWidth = 0;
    int m_NotifyId = 0;
    bool m_HoverLook = false;
    QRect m_PopupRect;
    QColor m_Background = kDefaultBackground;
    QColor m_HoverBackground = kDefaultHoverBackground;
    QColor m_Arrow = kDefaultArrow;
    QFont m_Font;
    CDropWnd* m_Popup = nullptr;
};
