#pragma once

// A horizontal level meter of 36 steps between levels 4 and 40, lit from green through yellow to
// red, with a peak marker that falls back one level each time the lamp is drawn until a higher
// level catches it. A level of 0 clears the peak.

#include <QColor>
#include <QRect>
#include <QWidget>

#include <optional>

class CSLamp : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLowestLevel = 4;
    static constexpr int kHighestLevel = 40;
    static constexpr int kSteps = kHighestLevel - kLowestLevel;

    explicit CSLamp(QWidget* parent = nullptr);

    // Takes the lamp's present size as its drawing area; call once it is laid out.
    void Init();
    void SetLevel(int level);
    int Level() const { return m_Level; }
    int Peak() const { return m_Peak; }

    // What one draw with the present level and peak shows: the last lit column (-1: none), the
    // peak column (none when no marker is drawn; it may lie left of the lamp, out of sight) and a
    // column's colour.
    int BarEnd() const;
    std::optional<int> PeakColumn() const;
    QColor ColumnColor(int x) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int Width() const { return m_Area.x() + m_Area.width(); }
    double StepWidth() const;
    void Draw(QPainter& painter);

    QRect m_Area;
    int m_Level = 0;
    int m_Peak = 0;
};
