/*
 * Limits a line edit to ASCII digits and letters. Its validator removes every other character
 * instead of rejecting the edit, so each change that QLineEdit validates comes out filtered.
 */
#include "PassWordEdit.h"

#include <QValidator>

namespace
{

// Strips what the edit does not accept instead of refusing the whole change, so that pasting
// "12-34" gives "1234".
class PasswordCharacters : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        QString kept;
        int keptBeforeCursor = 0;
        // Example: "12-34" with the cursor at 3 becomes "1234" with the cursor at 2. Only kept
        // characters before the cursor move it.
        for (int i = 0; i < input.size(); ++i)
        {
            if (!CPassWordEdit::IsAccepted(input[i]))
                continue;
            kept += input[i];
            if (i < position)
                ++keptBeforeCursor;
        }
        input = kept;
        position = keptBeforeCursor;
        // Always Acceptable, an empty text included, because the input has already been reduced.
        return Acceptable;
    }
};

} // namespace

CPassWordEdit::CPassWordEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new PasswordCharacters(this));
}

bool CPassWordEdit::IsAccepted(QChar character)
{
    // Compares code units, so accented and other non-ASCII letters are refused.
    const char16_t code = character.unicode();
    return (code >= u'0' && code <= u'9') || (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z');
}
