#pragma once

// A progress bar drawn from two pictures: the empty background, and the full picture cut to the
// position. SetPos may be called from any thread: the position is atomic and the repaint is
// queued to the bar's own thread. An empty range, or a position outside it, never draws past the
// fill picture.

#include <QImage>
#include <QProgressBar>

#include <atomic>

class CMyProgressCtrl : public QProgressBar
{
    Q_OBJECT
public:
    explicit CMyProgressCtrl(QWidget* parent = nullptr);

    void SetBkBitmap(int id);
    void SetFillBitmap(int id);
    void SetPos(int position);
    int GetPos() const { return m_Position.load(); }
    virtual bool Reset();

    int BkBitmapId() const { return m_BkId; }
    int FillBitmapId() const { return m_FillId; }
    // Width of the fill picture shown by the next paint.
    int FillWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_BkId = 0;
    int m_FillId = 0;
    QImage m_Background;
    QImage m_Fill;
    std::atomic<int> m_Position{0};
};
