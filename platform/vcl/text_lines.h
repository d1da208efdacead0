// The Lines of a memo or rich edit: a TStrings over the text document of a
// QPlainTextEdit, one block per line, each line written with a trailing line
// break as the class library's memo does. Every operation first puts the text
// the memo keeps while hidden into the document. Part of the forms-on-Qt layer
// (platform/vcl).
#pragma once

#include "platform/vcl/strings_list.h"

class QTextDocument;
class TMemo;

namespace tavro::vcl {
// A line holds no break of its own; a break inside would split it.
QString oneLine(QString s);
} // namespace tavro::vcl

class TTextLines : public TStrings
{
public:
    explicit TTextLines(TMemo* memo)
        : m_memo(memo)
    {}

    int Count() const override;
    void Clear() override;

protected:
    QString get(int index) const override;
    void put(int index, const QString& s) override;
    void insertAt(int index, const QString& s) override;
    void deleteAt(int index) override;

private:
    QTextDocument* document() const;

    TMemo* m_memo;
};
