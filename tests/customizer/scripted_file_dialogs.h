// Scripted answers to the file, colour and font dialogs for Panelwright's flow
// tests: each dialog shown takes the next expected answer; one nobody expected
// fails the test and is cancelled. Test support for the page customizer.
#pragma once

#include "platform/vcl/file_dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>

#include <gtest/gtest.h>

namespace tavro::test {

class ScriptedFileDialogs : public tavro::vcl::FileDialogs
{
public:
    enum Kind { Open, Save };
    struct Shown
    {
        Kind kind;
        tavro::vcl::FileDialogRequest request;
    };

    ScriptedFileDialogs() { m_previous = tavro::vcl::setFileDialogs(this); }
    ~ScriptedFileDialogs() override
    {
        tavro::vcl::setFileDialogs(m_previous);
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " file dialog(s) not shown";
    }
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The next open or save dialog chooses `fileName`; an empty name cancels it.
    void expectOpen(const QString& fileName) { m_answers.push_back({Open, fileName}); }
    void expectSave(const QString& fileName) { m_answers.push_back({Save, fileName}); }

    const QList<Shown>& shown() const { return m_shown; }

    bool openFile(QWidget*, const tavro::vcl::FileDialogRequest& request, QString& fileName) override
    {
        return answer(Open, request, fileName);
    }
    bool saveFile(QWidget*, const tavro::vcl::FileDialogRequest& request, QString& fileName) override
    {
        return answer(Save, request, fileName);
    }
    bool chooseColor(QWidget*, QColor&) override
    {
        ADD_FAILURE() << "unexpected colour dialog";
        return false;
    }
    bool chooseFont(QWidget*, QFont&) override
    {
        ADD_FAILURE() << "unexpected font dialog";
        return false;
    }

private:
    struct Answer
    {
        Kind kind;
        QString fileName;
    };

    bool answer(Kind kind, const tavro::vcl::FileDialogRequest& request, QString& fileName)
    {
        m_shown.append({kind, request});
        if (m_answers.empty() || m_answers.front().kind != kind) {
            ADD_FAILURE() << "unexpected " << (kind == Open ? "open" : "save") << " dialog "
                          << request.caption.toStdString();
            return false;
        }
        const QString chosen = m_answers.front().fileName;
        m_answers.pop_front();
        if (chosen.isEmpty())
            return false;
        fileName = chosen;
        return true;
    }

    tavro::vcl::FileDialogs* m_previous = nullptr;
    std::deque<Answer> m_answers;
    QList<Shown> m_shown;
};

} // namespace tavro::test
