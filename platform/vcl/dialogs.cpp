// The ready-made dialogs over the modal host. Part of the forms-on-Qt layer
// (platform/vcl).
#include "platform/vcl/dialogs.h"

#include "platform/vcl/application.h"
#include "platform/vcl/modal_host.h"

namespace {

QString standardCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QStringLiteral("Warning");
    case mtError:
        return QStringLiteral("Error");
    case mtInformation:
        return QStringLiteral("Information");
    case mtConfirmation:
        return QStringLiteral("Confirm");
    case mtCustom:
        break;
    }
    return Application->Title();
}

} // namespace

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    return MessageDlgCaption(standardCaption(type), text, type, buttons);
}

int MessageDlgCaption(const QString& caption, const QString& text, TMsgDlgType type,
                      TMsgDlgButtons buttons)
{
    return tavro::vcl::modalHost().message({caption, text, type, buttons});
}

void ShowMessage(const QString& text)
{
    tavro::vcl::modalHost().message({Application->Title(), text, mtCustom, mbOK});
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    return tavro::vcl::modalHost().inputQuery(caption, prompt, value);
}
