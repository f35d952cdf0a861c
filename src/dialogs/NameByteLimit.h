#pragma once

// Keeps a name box to what its name field stores. A name is kept as GBK bytes, two for a Chinese
// character and one for an ASCII one, and its field holds a fixed number of them; a box that took
// more would store less than it shows. So the box holds no more than those bytes: what goes in past
// them is dropped where it goes in, the characters just before the caret, so a key typed into a full
// box does nothing and a paste stops at what fits.

#include <QValidator>

class NameByteLimit : public QValidator
{
    Q_OBJECT

public:
    NameByteLimit(int bytes, QObject* parent);

    State validate(QString& input, int& pos) const override;

    // The bytes text takes in a name field.
    static int Bytes(const QString& text);

private:
    int m_Bytes;
};
