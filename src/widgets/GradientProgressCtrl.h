#pragma once

// A progress bar whose filled part shows a colour gradient from green to blue in bands of one
// colour step, painted through an off-screen picture. With its text on it also shows "Complete"
// (or "已完成" in Chinese) and the percentage done; a bar too short for the text shows it fitted
// as every control's text is, and offers it whole as its tooltip when it had to be cut.
//
// The bar keeps its own range and position and also hands them to the QProgressBar it is, whose
// position is what SetPos returns as the previous one. It never divides by an empty range: such a
// bar is empty and reads 0 %.

#include <QColor>
#include <QProgressBar>
#include <QString>

struct FittedText;

class CGradientProgressCtrl : public QProgressBar
{
    Q_OBJECT
public:
    explicit CGradientProgressCtrl(QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    void SetRange32(int lower, int upper) { SetRange(lower, upper); }
    int GetRangeLower() const { return m_Lower; }
    int GetRangeUpper() const { return m_Upper; }
    int SetPos(int position);
    int GetPos() const { return m_Position; }
    void SetStep(int step);
    // Steps the position, at most to the upper bound; returns the previous position.
    int StepIt();
    void PaintNow() { repaint(); }
    void EnableText(bool on);
    bool IsTextEnabled() const { return m_Text; }

    // What the next paint shows: the pixels along the bar that the gradient fills (0 when the bar
    // is empty; it ends on a band edge at or beyond the exact fill) and the text ("" when off).
    int FilledExtent() const;
    QString Text() const;
    // The colour of band i of the gradient, and the number of bands.
    QColor BandColor(int band) const;
    int BandCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int Extent() const;
    bool IsEmpty() const;
    double Fraction() const;
    double BandSize() const;
    void DrawGradient(QPainter& painter) const;
    // The text as the bar draws it, fitted into the bar.
    FittedText FittedLabel() const;
    void DrawText(QPainter& painter, const FittedText& text) const;
    QRect Band(int from, int to) const;

    int m_Lower = 0;
    int m_Upper = 100;
    int m_Step = 10;
    int m_Position = 0;
    QColor m_Start{113, 210, 49};
    QColor m_End{0, 0, 255};
    QColor m_Background{255, 255, 255};
    bool m_Text = false;
};
