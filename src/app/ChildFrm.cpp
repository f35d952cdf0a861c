/*
 * Gives the child frame a vertical layout with no margins or spacing, so the one view set into it
 * fills it.
 */
#include "ChildFrm.h"

#include <QVBoxLayout>

CChildFrame::CChildFrame(QWidget* parent) : QWidget(parent)
{
    setGeometry(0, 0, 1204, 70);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void CChildFrame::SetView(QWidget* view)
{
    m_View = view;
    view->setParent(this);
    layout()->addWidget(view);
}
