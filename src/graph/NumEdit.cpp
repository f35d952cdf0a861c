#include "NumEdit.h"

#include "BitmapSlider.h"
#include "ControlId.h"
#include "FontFit.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace
{
const QColor kHighlight(137, 173, 209);

// QLineEdit keeps its text this far in from either side of its contents; the field lets its text
// come to a pixel from its edges, as the template's edit controls do, and its margins give the
// line edit back the difference.
constexpr int kLineEditIndent = 2;
constexpr int kTextIndent = 1;

// Whether the line edit shows text in font unscrolled, in its alignment: the text's width and a
// pixel for the cursor fit the room.
bool LineFits(const QString& text, const QFont& font, int room)
{
    return qRound(QFontMetricsF(font).horizontalAdvance(text)) + 1 <= room;
}
} // namespace

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent), m_OwnFont(font())
{
    setTextMargins(kTextIndent - kLineEditIndent, 0, kTextIndent - kLineEditIndent, 0);
    // Only the user's own typing marks the field as edited; texts the program sets do not.
    connect(this, &QLineEdit::textEdited, this, [this] { m_Edited = true; });
    // Every text, set or typed, in the size that shows it whole.
    connect(this, &QLineEdit::textChanged, this, [this] { FitText(); });
    // The field takes the focus on a click itself, after it has notified its owner; Qt's own
    // focus-on-click would come first and let the click place the caret.
    setFocusPolicy(Qt::TabFocus);
    ApplyLook();
}

void CNumEdit::SetMode(int mode, const QString& suffix)
{
    m_Format.mode = mode;
    m_Suffix = suffix;
    UpdateText();
}

void CNumEdit::SetValue(int value)
{
    if (value > m_Format.maximum || value < m_Format.minimum)
        return;
    m_Value = value;
    UpdateText();
}

int CNumEdit::GetValue()
{
    if (m_Edited)
    {
        CommitText();
        m_Edited = false;
    }
    return m_Value;
}

void CNumEdit::SetRange(int minimum, int maximum)
{
    m_Format.minimum = minimum;
    m_Format.maximum = maximum;
    m_Value = minimum;
}

bool CNumEdit::UpdateText()
{
    // The same text again would only lay the field out anew (and move its cursor to the end), and
    // redraw it and the owner's background under it for nothing.
    if (const auto shown = m_Format.Show(m_Value))
    {
        if (const QString updated = QString::fromStdString(*shown); updated != text())
        {
            setText(updated);
            // The line edit keeps its cursor in view; at the end of a text it cannot hold, that
            // would scroll the leading digits away.
            if (!LineFits(updated, font(), TextRoomWidth()))
                setCursorPosition(0);
            RepaintOwner();
        }
    }
    return true;
}

void CNumEdit::CommitText()
{
    if (const auto value = m_Format.ReadSilently(text().toStdString()))
        m_Value = *value;
}

void CNumEdit::SetBuddySlider(CBitmapSlider* slider)
{
    m_BuddySlider = slider;
}

void CNumEdit::SetActive(bool on)
{
    if (on == m_Active)
        return;
    m_Active = on;
    ApplyLook();
    RepaintOwner();
}

void CNumEdit::SetColorEnable(bool enable)
{
    m_ColorEnable = enable;
    ApplyLook();
}

void CNumEdit::ApplyLook()
{
    if (!m_ColorEnable)
    {
        setPalette(QPalette());
        return;
    }
    QPalette look = palette();
    look.setColor(QPalette::Base, m_Active ? kHighlight : QColor(Qt::transparent));
    look.setColor(QPalette::Text, m_Active ? QColor(Qt::black) : QColor(Qt::white));
    setPalette(look);
    setFrame(false);
}

// The field is transparent while inactive, so the owner's background under it must be redrawn
// whenever the text or the look changes.
void CNumEdit::RepaintOwner()
{
    if (QWidget* owner = parentWidget())
        owner->update(geometry());
    update();
}

void CNumEdit::Notify()
{
    if (parentWidget() != nullptr)
        emit Command(ControlId(this));
}

void CNumEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    FocusGained();
}

// Also run again after a double click, once the line edit's own word selection is done. A read-only
// field needs nothing done for its caret: QLineEdit draws none while read-only.
void CNumEdit::FocusGained()
{
    SetActive(true);
    if (m_BuddySlider != nullptr)
        m_BuddySlider->SetActive(true);
    if (!isReadOnly())
        selectAll();
}

void CNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const FocusLossReading reading = m_Format.ReadOnFocusLoss(text().toStdString(), m_Value, m_Edited);
    m_Value = reading.value;
    if (reading.writeBack)
    {
        UpdateText();
        Notify();
    }
    SetActive(false);
    if (m_BuddySlider != nullptr)
        m_BuddySlider->SetActive(false);
}

void CNumEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        QLineEdit::mousePressEvent(event);
        return;
    }
    // The owner hears of every press, before the field takes the focus.
    Notify();
    if (hasFocus())
    {
        // The line edit places the caret and clears the selection; a read-only field draws no caret.
        m_PressTookFocus = false;
        QLineEdit::mousePressEvent(event);
        return;
    }
    // A first click only takes the focus, so the whole text stays selected for overtyping.
    setFocus(Qt::MouseFocusReason);
    m_PressTookFocus = true;
    event->accept();
}

void CNumEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of a focus-taking press must not undo the whole-text selection.
    if (m_PressTookFocus && event->button() == Qt::LeftButton)
    {
        m_PressTookFocus = false;
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CNumEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    // The focus-gain behaviour runs again once the double click is handled, so the whole text ends
    // up selected instead of the word under the pointer. A field that lost the focus meanwhile is
    // left inactive.
    QTimer::singleShot(0, this,
                       [this]
                       {
                           if (hasFocus())
                               FocusGained();
                       });
}

void CNumEdit::mouseMoveEvent(QMouseEvent* event)
{
    // No drag selection in a read-only field, nor while the press that took the focus is held:
    // that press left the whole text selected for overtyping and never reached the line edit.
    if (isReadOnly() || m_PressTookFocus)
    {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void CNumEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // A font the owner gives (or the field inherits) is the field's own; the sizes it shows its
    // texts in are chosen from it.
    if (event->type() == QEvent::FontChange && !m_FittingFont)
    {
        m_OwnFont = font();
        FitText();
    }
}

void CNumEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    FitText();
}

// The room the line edit lays its text out in: its contents less its margins and its own indent.
int CNumEdit::TextRoomWidth() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    return contents.width() - 2 * kLineEditIndent;
}

void CNumEdit::FitText()
{
    const QString shown = text();
    const int room = TextRoomWidth();
    const QFont fitted =
        FontFit::LargestFitting(m_OwnFont, [&](const QFont& font) { return LineFits(shown, font, room); })
            .font;
    if (fitted == font())
        return;
    m_FittingFont = true;
    setFont(fitted);
    m_FittingFont = false;
}
