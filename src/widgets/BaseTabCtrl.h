#pragma once

// A tab control that can paint itself entirely. It keeps its tabs (a row along the top) and the
// pane below them; in draw mode 0 the style draws everything, in mode 1 the style draws the tab
// shapes and the class their insides, in mode 2 the class draws the pane edge and every tab through
// the virtual operations, unselected tabs from the last down and the selected one last over an
// enlarged rectangle. The area around the tabs shows the background colour. Over a tab that can
// be chosen (not the selected one, not tab 3) the pointer becomes a hand. A tab may name a picture
// of the control's image list, which the drawing puts before its text.

#include "TabDrawRecord.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <vector>

class CBaseTabCtrl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTabHeight = 24;
    static constexpr int kTabPadding = 12;
    // Tab 3 of the main view is a spacer that is never chosen.
    static constexpr int kSpacerTab = 3;

    explicit CBaseTabCtrl(int drawMode = 0, QWidget* parent = nullptr);

    // An invalid colour means the style's button face.
    void SetBkgndColor(const QColor& colour);
    QColor GetBkgndColor() const { return m_Background; }
    // 0..2; any other value changes nothing and returns false.
    bool SetDrawMode(int mode);
    int GetDrawMode() const { return m_DrawMode; }

    // image: the tab's index in the image list, -1 for none.
    int InsertItem(int index, const QString& text, int image = -1);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_Texts.size()); }
    QString GetItemText(int index) const;
    int GetItemImage(int index) const;
    bool SetItemImage(int index, int image);
    // The pictures that tabs name by index; an empty list means the control has none.
    void SetImageList(const QList<QImage>& images);
    const QList<QImage>& GetImageList() const { return m_Images; }
    // Returns the previous selection; an index outside the tabs clears the selection.
    int SetCurSel(int index);
    int GetCurSel() const { return m_CurSel; }
    // 0 sizes each tab to its text.
    void SetFixedTabWidth(int width);
    QRect GetItemRect(int index) const;
    // Where a page of the selected tab goes.
    QRect DisplayRect() const;
    int TabAt(const QPoint& point) const;

signals:
    // The user chose a tab.
    void SelChanged(int index);

protected:
    virtual void DrawItem(const TabDrawRecord& record);
    virtual void DrawPaneEdge(const TabDrawRecord& record);
    virtual void DrawTabEdge(const TabDrawRecord& record);
    virtual QColor TabFillColor(bool selected) const;
    virtual QColor TabTextColor(bool selected) const;

    // The background colour as drawn: the button face when none was set.
    QColor EffectiveBackground() const;
    QColor FaceColour() const;

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void EraseAroundTabs(QPainter& painter) const;
    void PaintByStyle(QPainter& painter, bool ownerDrawnInsides);
    void PaintEntirely(QPainter& painter);
    QRect TabsUnion() const;

    QColor m_Background;
    int m_DrawMode = 0;
    std::vector<QString> m_Texts;
    std::vector<int> m_ItemImages;
    QList<QImage> m_Images;
    int m_CurSel = -1;
    int m_FixedTabWidth = 0;
};
