#pragma once

// A font description as the group box takes it: a size in tenths of a point, a weight, italic and
// a face name of at most 31 characters.

#include <QFont>
#include <QString>

class CSxLogFont
{
public:
    CSxLogFont(int tenthsOfPoint, int weight, bool italic, const QString& face);

    int TenthsOfPoint() const { return m_TenthsOfPoint; }
    int Weight() const { return m_Weight; }
    bool Italic() const { return m_Italic; }
    const QString& Face() const { return m_Face; }
    QFont ToFont() const;

private:
    int m_TenthsOfPoint;
    int m_Weight;
    bool m_Italic;
    QString m_Face;
};
