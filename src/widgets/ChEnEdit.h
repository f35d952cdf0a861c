#pragma once

// An edit for names that mix ASCII with Chinese. The names are stored as GBK bytes, where every
// character outside ASCII takes two bytes. With double-byte input on, each such character is kept
// on an even byte offset by putting a space before it where needed; with it off, such characters
// are refused.

#include <QLineEdit>

class CChEnEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CChEnEdit(QWidget* parent = nullptr);

    void EnableDoubleByte(bool on) { m_DoubleByte = on; }
    bool IsDoubleByteEnabled() const { return m_DoubleByte; }

    // Bytes text takes as GBK.
    static int ByteLength(const QString& text);
    // text with a space before every two-byte character that starts on an odd byte offset.
    static QString AlignDoubleByte(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // typed as it enters after the current text: refused or spaced by the rules above.
    QString Filter(const QString& typed) const;

    bool m_DoubleByte = true;
};
