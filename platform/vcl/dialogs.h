// The class library's ready-made dialogs: MessageDlg, ShowMessage, InputQuery.
// Each goes through the modal host. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/vcl_types.h"

#include <QString>

// A message box with the type's standard caption ("Warning", "Error",
// "Information", "Confirm"; the application title for mtCustom). Returns the
// modal result of the button chosen.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
// The same with a caption of the caller's choosing.
int MessageDlgCaption(const QString& caption, const QString& text, TMsgDlgType type,
                      TMsgDlgButtons buttons);
// A plain message with an OK button, captioned with the application title.
void ShowMessage(const QString& text);
// Asks for a line of text; true with `value` changed when confirmed.
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
