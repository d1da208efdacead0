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

} // namespace

int QtModalHost::runForm(TForm& form)
{
    // The form's own loop, as the class library runs it: after each batch of
    // events the form is asked whether a modal result closes it. A nested modal
    // showing runs its own loop, so the check never happens inside it.
    // Without a window manager nobody hands the keyboard back to the window
    // that opened the dialog, so the host does it when the dialog closes.
    const QPointer<QWidget> opener = QApplication::activeWindow();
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
    if (opener && opener != &form)
        opener->activateWindow();
    return form.ModalResult();
}

int QtModalHost::message(const MessageRequest& request)
{
    QMessageBox box(iconFor(request.type), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setFont(touchFont());
    QList<std::pair<QAbstractButton*, int>> results;
    for (const ButtonSpec& entry : kButtons) {
        if (request.buttons & entry.button)
            results.append({box.addButton(QString::fromLatin1(entry.text), entry.role),
                            buttonResult(entry.button)});
    }
    if (results.isEmpty())
        results.append({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk});
    const QPointer<QWidget> opener = QApplication::activeWindow();
    box.exec();
    if (opener)
        opener->activateWindow();
    for (const auto& [button, result] : results) {
        if (box.clickedButton() == button)
            return result;
    }
    return (request.buttons & mbCancel) ? mrCancel : results.first().second;
}

bool QtModalHost::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                               QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

} // namespace tavro::vcl
