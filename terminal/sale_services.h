// The sale screen's shared services that show a dialog: message and yes/no
// boxes, the keypad and comment prompts (the plain text and number services are
// in terminal/sale/shared_services.h). TForm1's methods of the same names forward
// here, so dialogs of every subsystem use one implementation. Terminal layer.
#pragma once

#include "terminal/sale/shared_services.h"

#include <QString>

// Shows the OK box; works also before the dialogs exist (start-up), then
// through the modal host's plain message box.
void MessageOk(const QString& Text, const QString& Caption);

// Shows the yes/no box with the two button captions; 6 for the first button,
// 7 for the second.
int MessageYesNo(const QString& Text, const QString& Caption, const QString& YesCaption,
                 const QString& NoCaption);

// The on-screen keypad; Value is empty unless the keypad closed with OK.
void TouchpadPrompt(const QString& Caption, bool Numeric, const QString& Initial, QString& Value);

// The on-screen keyboard for comments; empty unless closed with ENTER.
QString CommentsPrompt(const QString& Prompt, const QString& Caption, int Lines, int MaxLen);

// The keypad prompt for a secret: as above, but the entry echoes password
// characters while the operator types (the password and operator boxes).
void TouchpadPrompt(const QString& Caption, bool Numeric, const QString& Initial, QString& Value,
                    bool Password);
