// The application object of the class library: title, main form, the message
// loop and the application's exception report. Part of the forms-on-Qt layer
// (platform/vcl).
#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

class TForm;

class TApplication
{
public:
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication();

    QString Title() const;
    void setTitle(const QString& title) { m_title = title; }
    QString HelpFile() const { return m_helpFile; }
    void setHelpFile(const QString& file) { m_helpFile = file; }
    QString ExeName() const;

    // The first form made by CreateForm; closing it ends Run.
    TForm* MainForm() const { return m_mainForm; }
    void setMainForm(TForm* form) { m_mainForm = form; }

    void Initialize() {}
    // Makes a form of class F (constructor, then its FormCreate inside the guard),
    // stores it in `ref`, and keeps it until the application ends. A constructor
    // that throws is a creation failure: the exception reaches the caller.
    template<class F, class... Args> void CreateForm(F*& ref, Args&&... args);

    // Shows the main form and runs the message loop until it closes or Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return m_terminated; }
    void ProcessMessages();

    // The application's exception report: OnException when set, else ShowException.
    void HandleException(const std::exception& e);
    // Shows the exception's message in an error box captioned with the title.
    void ShowException(const std::exception& e);
    std::function<void(const std::exception&)> OnException;

    // Deletes the forms made by CreateForm, newest first (the end of a run).
    void DestroyForms();

private:
    void adopt(TForm* form);

    QString m_title;
    QString m_helpFile;
    TForm* m_mainForm = nullptr;
    QList<QPointer<TForm>> m_forms;
    bool m_terminated = false;
};

extern TApplication* Application;

// The message text of an exception as the exception report shows it: a period is
// added when the text does not already end in punctuation.
QString exceptionReportText(const std::exception& e);

#include "platform/vcl/form.h"

template<class F, class... Args> void TApplication::CreateForm(F*& ref, Args&&... args)
{
    F* form = new F(std::forward<Args>(args)...);
    ref = form;
    adopt(form);
    form->runCreate();
}
