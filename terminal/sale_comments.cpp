// TForm1's comment lines and category messages over the core
// (terminal/sale/sale_comments.h), and the function code GC. Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/vcl/button_edit.h"
#include "terminal/function_codes.h"
#include "terminal/sale/sale_comments.h"

void TForm1::AddComment(const QString& Text)
{
    switch (tavro::terminal::AddComment(Core(), Text)) {
    case tavro::terminal::CommentOutcome::NoOperator:
        eOper->SetFocus();
        break;
    case tavro::terminal::CommentOutcome::NoStation:
        eStat->SetFocus();
        break;
    case tavro::terminal::CommentOutcome::Added:
    case tavro::terminal::CommentOutcome::Nothing:
        break;
    }
}

bool TForm1::CategoryMessage(const QString& Category)
{
    return tavro::terminal::CategoryMessage(Core(), Category);
}

namespace tavro::terminal {

void addCommentFunctionCodes(FunctionTable& table, TForm1& form)
{
    // GC asks for the comment's text.
    table.add(QStringLiteral("GC"), FunctionNeeds::Anything,
              [&form](const QString&) { form.AddComment(QString()); });
}

} // namespace tavro::terminal
