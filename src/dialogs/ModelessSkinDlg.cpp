/*
 * Base of the skinned modeless windows. The constructor takes the window size from the Chinese
 * background. Create reparents and sizes the window, then runs the subclass's CreateControls and
 * then its OnInitDialog. The close button only posts the closed message to the view.
 */
#include "ModelessSkinDlg.h"

#include "ArtLibrary.h"
#include "DataDefine.h"
#include "PostUserMessage.h"
#include "UserMessage.h"
#include "ViewServices.h"

#include <QPainter>

CModelessSkinDlg::CModelessSkinDlg(int englishBackground, int chineseBackground,
                                   const UserMessage& closedMessage, QWidget* parent)
    : CSkinDialog(parent), m_nEnglishBackground(englishBackground), m_nChineseBackground(chineseBackground),
      m_pClosedMessage(&closedMessage)
{
    const QSize size = ArtLibrary::Size(chineseBackground);
    m_nWidth = size.width();
    m_nHeight = size.height();
    SetTabMovesFocus(false);
}

CModelessSkinDlg::~CModelessSkinDlg()
{
    // Blocking each child's signals before the children are destroyed stops them reporting into a
    // half-destroyed window.
    for (QObject* child : children())
        child->blockSignals(true);
}

void CModelessSkinDlg::SetView(CViewServices* view)
{
    m_pView = view;
}

bool CModelessSkinDlg::Create(QWidget* parent)
{
    setParent(parent, Qt::Dialog | Qt::FramelessWindowHint);
    resize(m_nWidth, m_nHeight);
    CreateControls();
    return OnInitDialog();
}

void CModelessSkinDlg::OnCloseButton()
{
    // m_pView is a QPointer, so a view already deleted is passed as null rather than as a dangling
    // pointer.
    PostUserMessage(QPointer<QObject>(m_pView.data()), *m_pClosedMessage, 0, 0);
}

void CModelessSkinDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The fill comes first so that any area the picture does not cover shows the dialog colour.
    painter.fillRect(rect(), kDialogColour);
    painter.drawImage(0, 0, ArtLibrary::Image(g_Language == 1 ? m_nChineseBackground : m_nEnglishBackground));
}
