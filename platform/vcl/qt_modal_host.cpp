// The program's modal host on real Qt dialogs. Part of the forms-on-Qt layer
// (platform/vcl).
#include "platform/vcl/qt_modal_host.h"

#include "platform/vcl/application.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/form.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace tavro::vcl {

namespace {

struct ButtonSpec
{
    TMsgDlgBtn button;
    const char* text;
    QMessageBox::ButtonRole role;
};

constexpr ButtonSpec kButtons[] = {
    {mbYes, "&Yes", QMessageBox::YesRole},          {mbNo, "&No", QMessageBox::NoRole},
    {mbOK, "OK", QMessageBox::AcceptRole},          {mbCancel, "Cancel", QMessageBox::RejectRole},
    {mbAbort, "&Abort", QMessageBox::RejectRole},   {mbRetry, "&Retry", QMessageBox::AcceptRole},
    {mbIgnore, "&Ignore", QMessageBox::AcceptRole}, {mbAll, "&All", QMessageBox::AcceptRole},
};

QMessageBox::Icon iconFor(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

// The window last handed the keyboard back. Activation is asked of the window
// system and arrives later: a dialog opened right after another has closed finds
// no active window yet, and must still hand the keyboard back to that one.
QPointer<QWidget>& lastOpener()
{
    static QPointer<QWidget> window;
    return window;
}

QWidget* openerWindow()
{
    QWidget* active = QApplication::activeWindow();
    return active ? active : lastOpener().data();
}

void handBack(QWidget* opener, const QWidget* closed)
{
    if (!opener || opener == closed || !opener->isVisible())
        return;
    opener->activateWindow();
    lastOpener() = opener;
}

} // namespace

int QtModalHost::runForm(TForm& form)
{
    // The form's own loop, as the class library runs it: after each batch of
    // events the form is asked whether a modal result closes it. A nested modal
    // showing runs its own loop, so the check never happens inside it.
    // Without a window manager nobody hands the keyboard back to the window
    // that opened the dialog, so the host does it when the dialog closes.
    const QPointer<QWidget> opener = openerWindow();
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    form.raise();
    form.activateWindow();
    while (!form.tryCloseModal()) {
        if (Application->Terminated() || !form.isVisible()) {
            form.setModalResult(mrCancel);
            form.tryCloseModal();
            break;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    form.hide();
    form.setWindowModality(Qt::NonModal);
    handBack(opener, &form);
    return form.ModalResult();
}

int QtModalHost::message(const MessageRequest& request)
{
    const QPointer<QWidget> opener = openerWindow();
    QMessageBox box(iconFor(request.type), request.caption, request.text, QMessageBox::NoButton,
                    opener);
    box.setFont(touchFont());
    QList<std::pair<QAbstractButton*, int>> results;
    for (const ButtonSpec& entry : kButtons) {
        if (request.buttons & entry.button)
            results.append({box.addButton(QString::fromLatin1(entry.text), entry.role),
                            buttonResult(entry.button)});
    }
    if (results.isEmpty())
        results.append({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk});
    box.exec();
    handBack(opener, &box);
    for (const auto& [button, result] : results) {
        if (box.clickedButton() == button)
            return result;
    }
    return (request.buttons & mbCancel) ? mrCancel : results.first().second;
}

bool QtModalHost::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    const QPointer<QWidget> opener = openerWindow();
    const QString text
        = QInputDialog::getText(opener, caption, prompt, QLineEdit::Normal, value, &ok);
    handBack(opener, nullptr);
    if (ok)
        value = text;
    return ok;
}

} // namespace tavro::vcl
