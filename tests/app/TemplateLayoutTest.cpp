// Every window laid out on a dialog template, opened as the program opens it through the real main
// window: no two of its visible controls overlap unless the template stacks them on purpose, and
// every visible control lies wholly inside its window.

#include "TemplateWindows.h"

#include "ArtLibrary.h"
#include "ArtPainter.h"
#include "SkinDialog.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace
{
// The groups the window's background picture draws, as the picture lies at the window's origin.
std::vector<ArtPainter::PanelItem> DrawnFrames(const QWidget& window)
{
    // Returns an empty list unless the window is a CSkinDialog whose background id is found in
    // ArtLibrary; that id also picks the Chinese or English layout of the picture's items, and
    // only Frame items are kept.
    std::vector<ArtPainter::PanelItem> frames;
    const auto* skinned = qobject_cast<const CSkinDialog*>(&window);
    const ArtEntry* picture = skinned != nullptr ? ArtLibrary::Find(skinned->Background()) : nullptr;
    if (picture == nullptr)
        return frames;
    for (const ArtPainter::PanelItem& item :
         ArtPainter::PanelItems(*picture, ArtLibrary::IsChineseId(skinned->Background())))
        if (item.kind == ArtPainter::PanelItem::Frame)
            frames.push_back(item);
    return frames;
}

void ExpectLaidOut(QWidget& window, const WindowCase& c)
{
    // Each allowed pair is inserted in both orders, so the lookup below need not know which
    // control came first.
    std::set<Overlap> allowed;
    for (auto [a, b] : c.overlaps)
    {
        allowed.insert({a, b});
        allowed.insert({b, a});
    }
    // A control stands on a holder only when the holder's id is listed for the case and the
    // holder's geometry wholly contains the control's.
    const auto holds = [&c](const QWidget* holder, const QWidget* control)
    {
        return std::find(c.holders.begin(), c.holders.end(), ControlId(holder)) != c.holders.end() &&
               holder->geometry().contains(control->geometry());
    };
    // Only direct children are taken, so each geometry is in the window's own coordinates and can
    // be compared with window.rect().
    const std::vector<QWidget*> controls = ShownControls(window, Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(controls.empty());
    for (std::size_t i = 0; i < controls.size(); ++i)
    {
        const QWidget* control = controls[i];
        EXPECT_NE(ControlId(control), 0) << Describe(control) << " has no control id";
        EXPECT_TRUE(window.rect().contains(control->geometry()))
            << Describe(control) << " reaches out of its " << window.width() << "x" << window.height()
            << " window";
        // j starts past i, so each pair is checked once.
        for (std::size_t j = i + 1; j < controls.size(); ++j)
        {
            const QWidget* other = controls[j];
            if (!control->geometry().intersects(other->geometry()) || holds(control, other) ||
                holds(other, control))
                continue;
            EXPECT_TRUE(allowed.contains({ControlId(control), ControlId(other)}))
                << Describe(control) << " overlaps " << Describe(other);
        }
        // A control may miss a drawn group entirely or sit wholly within its interior; touching
        // the group's edge or caption is a fault.
        for (const ArtPainter::PanelItem& frame : DrawnFrames(window))
        {
            const QRectF place(control->geometry());
            EXPECT_TRUE(!place.intersects(frame.place) || frame.Interior().contains(place))
                << Describe(control) << " runs over the edge or the caption of the group \""
                << frame.text.toStdString() << "\" the background draws at " << frame.place.x() << ","
                << frame.place.y() << " " << frame.place.width() << "x" << frame.place.height();
        }
    }
}

using TemplateLayoutTest = TemplateWindowTest;

TEST_P(TemplateLayoutTest, NoTwoControlsOverlapUnlessTheTemplateStacksThemAndEachLiesInItsWindow)
{
    // The tuple's second item, the language, has already been applied by the fixture's SetUp
    // before this runs.
    OpenAndCheck(std::get<0>(GetParam()), ExpectLaidOut);
}

// Every case runs in both languages, named by TemplateWindowName; for example, the mix window in
// Chinese becomes "MixWindowChinese".
INSTANTIATE_TEST_SUITE_P(Windows, TemplateLayoutTest, EveryTemplateWindowInBothLanguages(),
                         TemplateWindowName);
} // namespace
