// Lines of a memo over its text document. Part of the forms-on-Qt layer
// (platform/vcl).
#include "platform/vcl/text_lines.h"

#include "platform/vcl/memo.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

QString tavro::vcl::oneLine(QString s)
{
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}

using tavro::vcl::oneLine;

QTextDocument* TTextLines::document() const
{
    m_memo->materialize();
    return m_memo->document();
}

int TTextLines::Count() const
{
    const QTextDocument* doc = document();
    const int blocks = doc->blockCount();
    // The empty block after the last line break is no line.
    return doc->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

void TTextLines::Clear()
{
    // Kept text is dropped unbuilt.
    m_memo->dropKept();
    m_memo->document()->clear();
}

QString TTextLines::get(int index) const
{
    return document()->findBlockByNumber(index).text();
}

void TTextLines::put(int index, const QString& s)
{
    QTextCursor c(document()->findBlockByNumber(index));
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(oneLine(s));
}

void TTextLines::insertAt(int index, const QString& s)
{
    QTextDocument* doc = document();
    if (index >= Count()) {
        QTextCursor c(doc);
        c.movePosition(QTextCursor::End);
        if (!doc->lastBlock().text().isEmpty())
            c.insertText(QStringLiteral("\n"));
        c.insertText(oneLine(s) + QLatin1Char('\n'));
        return;
    }
    QTextCursor c(doc->findBlockByNumber(index));
    c.insertText(oneLine(s) + QLatin1Char('\n'));
}

void TTextLines::deleteAt(int index)
{
    QTextDocument* doc = document();
    QTextBlock block = doc->findBlockByNumber(index);
    QTextCursor c(block);
    if (block.next().isValid())
        c.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    else
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}
