#pragma once

// Test answers for the program's message boxes, popup menus and file dialogs: each records what
// the program asked and answers from a script, so no test ever waits for a person. Install one
// for the length of a test; it uninstalls itself when it goes.

#include "FileDialogPort.h"
#include "MessageBoxPort.h"
#include "PopupMenuPort.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class ScriptedMessageBoxes : public MessageBoxPort
{
public:
    ScriptedMessageBoxes() { MessageBoxPort::Install(this); }
    ~ScriptedMessageBoxes() override { MessageBoxPort::Install(nullptr); }
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // The next boxes are answered with these results in turn; once they are used up every box
    // gets the first button it has (OK or Yes).
    void Answer(std::initializer_list<int> results) { m_Answers.insert(m_Answers.end(), results); }

    int Show(const Request& request) override
    {
        shown.push_back(request);
        if (!m_Answers.empty())
        {
            const int result = m_Answers.front();
            m_Answers.pop_front();
            return result;
        }
        return request.buttons == Ok || request.buttons == OkCancel ? IdOk : IdYes;
    }

    // A box the program does not wait for is recorded with the others and answered at once, or,
    // after KeepStanding, stands until the program withdraws it or PressOk answers it.
    std::unique_ptr<StandingBox> Open(const Request& request) override
    {
        shown.push_back(request);
        auto standing = std::make_shared<bool>(m_KeepStanding);
        m_Opened.push_back(standing);
        return std::make_unique<Box>(standing);
    }
    void KeepStanding() { m_KeepStanding = true; }
    // The boxes opened without waiting that still stand.
    int Standing() const
    {
        int count = 0;
        for (const auto& standing : m_Opened)
            count += *standing ? 1 : 0;
        return count;
    }
    // The user answers every box that stands.
    void PressOk()
    {
        for (const auto& standing : m_Opened)
            *standing = false;
    }

    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const Request& r : shown)
            texts.push_back(r.text);
        return texts;
    }

    std::vector<Request> shown;

private:
    class Box : public StandingBox
    {
    public:
        explicit Box(std::shared_ptr<bool> standing) : m_Standing(std::move(standing)) {}
        ~Box() override { Withdraw(); }
        bool IsStanding() const override { return *m_Standing; }
        void Withdraw() override { *m_Standing = false; }

    private:
        std::shared_ptr<bool> m_Standing;
    };

    std::deque<int> m_Answers;
    bool m_KeepStanding = false;
    std::vector<std::shared_ptr<bool>> m_Opened;
};

class ScriptedMenus : public PopupMenuPort
{
public:
    ScriptedMenus() { PopupMenuPort::Install(this); }
    ~ScriptedMenus() override { PopupMenuPort::Install(nullptr); }
    ScriptedMenus(const ScriptedMenus&) = delete;
    ScriptedMenus& operator=(const ScriptedMenus&) = delete;

    // The next menus pick these command ids in turn (0 dismisses); afterwards menus are dismissed.
    void Pick(std::initializer_list<int> commands) { m_Picks.insert(m_Picks.end(), commands); }

    struct Shown
    {
        std::vector<MenuEntry> entries;
        QPoint position;
        MenuAlign align = MenuAlign::Left;
    };

    int Run(const std::vector<MenuEntry>& entries, const QPoint& globalPos, QWidget* /*parent*/,
            MenuAlign align) override
    {
        shown.push_back({entries, globalPos, align});
        if (m_Picks.empty())
            return 0;
        const int command = m_Picks.front();
        m_Picks.pop_front();
        return command;
    }

    std::vector<Shown> shown;

private:
    std::deque<int> m_Picks;
};

class ScriptedFileDialogs : public FileDialogPort
{
public:
    ScriptedFileDialogs() { FileDialogPort::Install(this); }
    ~ScriptedFileDialogs() override { FileDialogPort::Install(nullptr); }
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The next file dialogs answer these paths in turn (an empty string cancels); afterwards they
    // are cancelled.
    void Answer(std::initializer_list<QString> paths) { m_Answers.insert(m_Answers.end(), paths); }

    std::optional<QStringList> ChooseFiles(const Request& request) override
    {
        requests.push_back(request);
        if (m_Answers.empty() || m_Answers.front().isEmpty())
        {
            if (!m_Answers.empty())
                m_Answers.pop_front();
            return std::nullopt;
        }
        QString path = m_Answers.front();
        m_Answers.pop_front();
        return QStringList{path};
    }

    std::optional<QString> ChooseFolder(const QString& /*title*/, const QString& /*initial*/,
                                        QWidget* /*parent*/) override
    {
        std::optional<QStringList> files = ChooseFiles({});
        if (!files)
            return std::nullopt;
        return files->front();
    }

    std::vector<Request> requests;

private:
    std::deque<QString> m_Answers;
};
