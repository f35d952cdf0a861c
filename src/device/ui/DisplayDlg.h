#pragma once

// The small popup that shows a progress bar while a batch of frames travels to or from the
// device. There is one for the life of the main view (g_TransferDlg). Whoever queues a batch sets
// the bar's range and shows the popup; the reply side moves the bar and the end of the batch, or
// a disconnect, hides it again. The user cannot close it.
//
// While it is shown it may keep one window disabled: the main view during the connection read
// (flag 0), the open preset manager during a batch it started (flag 1). Hide enables again
// exactly the windows Show disabled, whichever way the batch ended.

#include <QDialog>
#include <QPointer>

#include <vector>

class CMyProgressCtrl;

class CDisplayDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kProgressId = 1414;

    // parent: the main view, over which the popup centres itself.
    explicit CDisplayDlg(QWidget* parent);

    void Show(int flag);
    void Hide();
    CMyProgressCtrl* Progress() const { return m_Progress; }
    // The windows the last Show disabled and Hide has not yet enabled again.
    std::vector<QWidget*> DisabledWindows() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void reject() override;

private:
    void OnInitDialog();
    void CentreOverOwner();
    void Disable(QWidget* window);

    CMyProgressCtrl* m_Progress = nullptr;
    QPointer<QWidget> m_Owner;
    std::vector<QPointer<QWidget>> m_Disabled;
};

// The one popup, while the main view exists.
extern CDisplayDlg* g_TransferDlg;
