// The application object. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/application.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/form.h"
#include "platform/vcl/modal_host.h"

#include <QApplication>
#include <QFileInfo>

namespace {
TApplication g_application;
}

TApplication* Application = &g_application;

TApplication::~TApplication()
{
    // Forms belong to Qt's widget system, which is gone by the time static
    // objects are destroyed; DestroyForms is the orderly way out.
}

QString TApplication::Title() const
{
    if (!m_title.isEmpty())
        return m_title;
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return {};
}

QString TApplication::ExeName() const
{
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

void TApplication::adopt(TForm* form)
{
    m_forms.append(form);
    if (!m_mainForm)
        m_mainForm = form;
}

void TApplication::Run()
{
    m_terminated = false;
    if (!QCoreApplication::instance())
        return;
    if (m_mainForm)
        m_mainForm->Show();
    QCoreApplication::exec();
}

void TApplication::Terminate()
{
    m_terminated = true;
    if (QCoreApplication::instance())
        QCoreApplication::quit();
}

void TApplication::ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void TApplication::HandleException(const std::exception& e)
{
    if (OnException) {
        // A failing report must not escape either: fall back to the plain one.
        try {
            OnException(e);
            return;
        } catch (const std::exception& inner) {
            ShowException(inner);
            return;
        } catch (...) {
        }
    }
    ShowException(e);
}

void TApplication::ShowException(const std::exception& e)
{
    try {
        tavro::vcl::modalHost().message({Title(), exceptionReportText(e), mtError, mbOK});
    } catch (...) {
        // The report is the last stop; nothing may leave it.
    }
}

void TApplication::DestroyForms()
{
    while (!m_forms.isEmpty()) {
        QPointer<TForm> form = m_forms.takeLast();
        delete form.data();
    }
    m_mainForm = nullptr;
}

QString exceptionReportText(const std::exception& e)
{
    QString text;
    if (auto* ours = dynamic_cast<const Exception*>(&e))
        text = ours->Message();
    else
        text = QString::fromUtf8(e.what());
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    return text;
}
