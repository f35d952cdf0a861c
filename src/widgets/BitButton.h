#pragma once

// A push button whose whole face is a picture chosen by its check state and by where the mouse
// is: normal, hover and down pictures, text colours and fonts for the unchecked and for the
// checked state, plus pictures, a font, a colour and a text layout while disabled. The check
// state belongs to the class; the owner toggles it in its clicked() handler. The button takes the
// size of its picture, shows the hand cursor, can light two linked buttons together with itself,
// and a right-click on a preset-slot button asks the open preset dialogs for their slot menu.

#include "TextFit.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointer>

#include <array>
#include <optional>

class CBitButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CBitButton(int controlId = 0, QWidget* parent = nullptr);

    void SetBitmaps(int normal, int hover, int down, int checkedNormal, int checkedHover, int checkedDown);
    void SetDisabledBitmaps(int unchecked, int checked);
    void SetAlternateBitmaps(int unchecked, int checked);
    void UseAlternateBitmaps(bool on);
    void SetTextColors(const QColor& normal, const QColor& hover, const QColor& down,
                       const QColor& checkedNormal, const QColor& checkedHover, const QColor& checkedDown);
    // An empty font keeps the button's own font; an empty checked font takes its unchecked one.
    void SetFonts(const std::optional<QFont>& normal, const std::optional<QFont>& hover,
                  const std::optional<QFont>& down, const std::optional<QFont>& checkedNormal,
                  const std::optional<QFont>& checkedHover, const std::optional<QFont>& checkedDown);
    void SetDisabledTextColor(const QColor& colour);
    void SetDisabledFont(const std::optional<QFont>& font);
    // Horizontal alignment of the caption while disabled (AlignHCenter at first).
    void SetDisabledTextFormat(Qt::Alignment horizontal);
    void SetDisabledTextOffset(int pixels);
    void SetTextOffset(bool on, int pixels);
    void SetTextIndent(bool on);
    void SetCheck(int state);
    int GetCheck() const { return m_Check; }
    void SetHover(bool hover);
    bool IsHovering() const { return m_Hover; }
    bool IsDown() const { return m_Down; }
    void SetUserValue(int value) { m_UserValue = value; }
    int GetUserValue() const { return m_UserValue; }
    void EnableMouseTracking(bool on) { m_PointTracking = on; }
    QPoint LastPoint() const { return m_LastPoint; }
    void SetLinkedButtons(CBitButton* first, CBitButton* second);
    // Hiding forgets the linked buttons for good and drops the hover and down looks.
    virtual void ShowWindow(bool show);

    // What the next paint draws: the picture id (0 for none), the caption's colour and font, and
    // the caption's rectangle and Qt text flags.
    int CurrentBitmapId() const;
    QColor CurrentTextColor() const;
    QFont CurrentFont() const;
    QRect CaptionRect() const;
    int CaptionFlags() const;
    // The caption as the next paint draws it: fitted into the part of its rectangle that shows.
    FittedText Caption() const;

    // The preset slot (1..6) of a preset button's control id, 0 for any other id.
    static int PresetSlotOf(int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Look
    {
        int bitmap = 0;
        QColor colour;
        std::optional<QFont> font;
    };
    enum Variant
    {
        kNormal,
        kHover,
        kDown,
    };

    const Look& CurrentLook() const;
    int CurrentVariant() const;
    void BeginHover();
    void PassHoverToLinked(bool hover);
    void PostPresetSlotMenu() const;
    void Refresh();
    void FitToBitmap();

    std::array<Look, 3> m_Unchecked;
    std::array<Look, 3> m_Checked;
    int m_AlternateUnchecked = 0;
    int m_AlternateChecked = 0;
    int m_DisabledUnchecked = 0;
    int m_DisabledChecked = 0;
    std::optional<QFont> m_DisabledFont;
    QColor m_DisabledColour{0, 0, 0};
    Qt::Alignment m_DisabledAlignment = Qt::AlignHCenter;
    int m_DisabledOffset = 0;
    int m_Check = 0;
    bool m_Hover = false;
    bool m_Alternate = false;
    bool m_Down = false;
    bool m_TextOffsetOn = false;
    int m_TextOffset = 4;
    bool m_TextIndent = false;
    int m_UserValue = -1;
    bool m_PointTracking = false;
    QPoint m_LastPoint;
    QPointer<CBitButton> m_FirstLinked;
    QPointer<CBitButton> m_SecondLinked;
};
