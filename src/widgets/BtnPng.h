#pragma once

// A push button whose states are pictures with transparency, drawn over the pixels of the parent
// that lie under the button, so that it blends into a picture background. It keeps an unchecked
// and a checked set (normal, hover, down), disabled pictures and an optional second set shown
// while the language is Chinese. Each state is composed once into a picture of its own; a paint
// only copies the picture of the present state.
//
// The parent's pixels are taken once, at the first paint. The state pictures are composed in a
// fixed order, each state without a picture of its own keeping what the one before it showed; a
// loader called later recomposes them all at the next paint.

#include "PngResourceBitmap.h"

#include <QAbstractButton>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <array>
#include <memory>

class CBtnPng : public QAbstractButton
{
    Q_OBJECT
public:
    // Hover begins once the pointer has rested this long.
    static constexpr int kHoverTimeMs = 1;

    enum StateImage
    {
        kNormal,
        kHover,
        kDown,
        kCheckedNormal,
        kCheckedHover,
        kCheckedDown,
        kDisabledUnchecked,
        kDisabledChecked,
    };

    explicit CBtnPng(int controlId = 0, QWidget* parent = nullptr);
    ~CBtnPng() override;

    void LoadPngs(int normal, int hover, int down);
    void LoadCheckedPngs(int normal, int hover, int down);
    void LoadDisabledPngs(int unchecked, int checked);
    void LoadLanguagePngs(int normal, int hover, int down, int checkedNormal, int checkedHover,
                          int checkedDown);
    void SetCheck(int state);
    int GetCheck() const { return m_Check; }
    void SetHover(bool hover);
    bool IsHovering() const { return m_Hover; }
    bool IsDown() const { return m_Down; }
    void Refresh() { update(); }
    // A rotation and flip as the picture library numbers them: bits 0-1 quarter turns clockwise,
    // bit 2 a mirror; applies to state pictures composed afterwards.
    void SetRotateFlip(int rotateFlip) { m_RotateFlip = rotateFlip; }
    void EnableMouseTracking(bool on) { m_PointTracking = on; }
    void SetUserValue(int value) { m_UserValue = value; }
    int GetUserValue() const { return m_UserValue; }
    void SetLinkedButtons(CBtnPng* first, CBtnPng* second);
    // Hiding forgets the linked buttons for good.
    virtual void ShowWindow(bool show);

    // The state the next paint shows, whether it comes from the Chinese set, and the id of the
    // picture composed into it (0 before the first paint, or when it holds only the background).
    StateImage CurrentState() const;
    bool UsesLanguageSet() const;
    int CurrentImageId() const;
    // The composed picture of the present state (null before the first paint).
    QImage CurrentStateImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    static constexpr int kStates = 8;
    static constexpr int kLanguageStates = 6;

    struct Composed
    {
        QImage image;
        int sourceId = 0;
    };
    using Holder = std::unique_ptr<CPngResourceBitmap>;

    static Holder Load(int id);
    void TakeSizeFrom(const Holder& first);
    void TakeBackground();
    void BuildStateImages();
    void Compose(const Holder& holder, QImage& context, int& contextId) const;
    QImage Transformed(const QImage& image) const;
    void OnMouseHover();
    void PassHoverToLinked(bool hover);
    const Composed& CurrentComposed() const;

    std::array<Holder, kStates> m_Images;
    std::array<Holder, kLanguageStates> m_LanguageImages;
    std::array<Composed, kStates> m_States;
    std::array<Composed, kLanguageStates> m_LanguageStates;
    QImage m_Background;
    bool m_BackgroundTaken = false;
    bool m_Built = false;
    bool m_LanguageSet = false;
    bool m_Hover = false;
    bool m_Down = false;
    int m_Check = 0;
    QSize m_ImageSize;
    int m_RotateFlip = 0;
    bool m_PointTracking = false;
    QPoint m_LastPoint;
    int m_UserValue = -1;
    QPointer<CBtnPng> m_FirstLinked;
    QPointer<CBtnPng> m_SecondLinked;
    QTimer m_HoverTimer;
};
