// The modal host: the one seam every modal showing goes through (forms shown
// modally, message boxes, input queries). The program's host runs real dialogs;
// tests install a scripted one. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/vcl_types.h"

#include <QString>

class TForm;

namespace tavro::vcl {

struct MessageRequest
{
    QString caption;
    QString text;
    TMsgDlgType type = mtInformation;
    TMsgDlgButtons buttons = mbOK;
};

class ModalHost
{
public:
    virtual ~ModalHost() = default;
    // Shows `form` modally until it closes; returns its modal result.
    virtual int runForm(TForm& form) = 0;
    // Shows a message box; returns the modal result of the button chosen.
    virtual int message(const MessageRequest& request) = 0;
    // Asks for one line of text; true with `value` changed when confirmed.
    virtual bool inputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
};

// The installed host; the real-dialog host when none was installed.
ModalHost& modalHost();
// Installs `host` (nullptr: back to the real-dialog host); returns the previous one.
ModalHost* setModalHost(ModalHost* host);

// The result of the first button of `buttons` in the order Yes, No, OK, Cancel,
// Abort, Retry, Ignore, All.
int firstButtonResult(TMsgDlgButtons buttons);
// The modal result a message-box button stands for.
int buttonResult(TMsgDlgBtn button);

} // namespace tavro::vcl
