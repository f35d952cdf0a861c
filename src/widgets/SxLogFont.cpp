/*
 * Holds a size in tenths of a point, a weight, italic and a face cut to 31 characters, and turns
 * them into a QFont.
 */
#include "SxLogFont.h"

#include "ProgramFont.h"

namespace
{
constexpr int kMaxFaceLength = 31;
}

CSxLogFont::CSxLogFont(int tenthsOfPoint, int weight, bool italic, const QString& face)
    : m_TenthsOfPoint(tenthsOfPoint), m_Weight(weight), m_Italic(italic), m_Face(face.left(kMaxFaceLength))
{
}

QFont CSxLogFont::ToFont() const
{
    QFont font = ProgramFont::ArialPoints(m_TenthsOfPoint, m_Weight, m_Italic);
    font.setFamilies(ProgramFont::FamiliesFor(m_Face));
    return font;
}
