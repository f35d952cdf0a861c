#pragma once

// A dialog whose set-up runs when it is first shown, unless it ran before: the opener's exec()
// finds the dialog set up from the inputs and the language of that moment, and whoever ran
// OnInitDialog itself beforehand does not have it run twice. Each dialog's OnInitDialog calls
// MarkInitialised first.

#include <QShowEvent>

template <class Dialog> class CInitOnShow : public Dialog
{
public:
    using Dialog::Dialog;

    virtual void OnInitDialog() = 0;

protected:
    void MarkInitialised() { m_bInitialised = true; }

    void showEvent(QShowEvent* event) override
    {
        if (!m_bInitialised)
            OnInitDialog();
        Dialog::showEvent(event);
    }

private:
    bool m_bInitialised = false;
};
