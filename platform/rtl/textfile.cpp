// Text files of the run-time library layer.
#include "platform/rtl/textfile.h"

#include "platform/rtl/exceptions.h"

#include <QSaveFile>
#include <QStringDecoder>

namespace {

QString decodeLine(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : s;
}

void chopLineEnd(QByteArray& bytes)
{
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
}

} // namespace

TextFile::~TextFile()
{
    if (m_file.isOpen())
        m_file.close(); // no throwing from a destructor; CloseFile reports errors
}

void TextFile::fail(const QString& what) const
{
    throw EInOutError(what);
}

void TextFile::AssignFile(const QString& fileName)
{
    if (isOpen())
        fail(QStringLiteral("File \"%1\" is still open").arg(m_name));
    m_name = fileName;
    m_file.setFileName(fileName);
}

void TextFile::open(QIODevice::OpenMode mode, Mode as)
{
    if (m_name.isEmpty())
        fail(QStringLiteral("No file name assigned"));
    if (isOpen())
        m_file.close();
    m_mode = Mode::Closed;
    if (!m_file.open(mode))
        fail(QStringLiteral("Cannot open file \"%1\": %2").arg(m_name, m_file.errorString()));
    m_mode = as;
}

void TextFile::Rewrite()
{
    open(QIODevice::WriteOnly | QIODevice::Truncate, Mode::Output);
}

void TextFile::Append()
{
    if (!QFile::exists(m_name))
        fail(QStringLiteral("Cannot open file \"%1\": File not found").arg(m_name));
    open(QIODevice::WriteOnly | QIODevice::Append, Mode::Output);
}

void TextFile::Reset()
{
    if (!m_name.isEmpty() && !QFile::exists(m_name))
        fail(QStringLiteral("Cannot open file \"%1\": File not found").arg(m_name));
    open(QIODevice::ReadOnly, Mode::Input);
}

void TextFile::Write(const QString& text)
{
    if (m_mode != Mode::Output)
        fail(QStringLiteral("File \"%1\" is not open for output").arg(m_name));
    const QByteArray bytes = text.toUtf8();
    if (m_file.write(bytes) != bytes.size())
        fail(QStringLiteral("Cannot write to file \"%1\": %2").arg(m_name, m_file.errorString()));
}

void TextFile::Writeln(const QString& line)
{
    Write(line);
    if (m_file.write(m_lineEnd) != m_lineEnd.size())
        fail(QStringLiteral("Cannot write to file \"%1\": %2").arg(m_name, m_file.errorString()));
}

QString TextFile::Readln()
{
    if (m_mode != Mode::Input)
        fail(QStringLiteral("File \"%1\" is not open for input").arg(m_name));
    if (m_file.atEnd())
        return QString();
    QByteArray bytes = m_file.readLine();
    if (bytes.isEmpty() && m_file.error() != QFileDevice::NoError)
        fail(QStringLiteral("Cannot read file \"%1\": %2").arg(m_name, m_file.errorString()));
    chopLineEnd(bytes);
    return decodeLine(bytes);
}

bool TextFile::Eof() const
{
    if (m_mode != Mode::Input)
        fail(QStringLiteral("File \"%1\" is not open for input").arg(m_name));
    return m_file.atEnd();
}

void TextFile::CloseFile()
{
    if (!isOpen())
        return;
    const bool output = m_mode == Mode::Output;
    m_mode = Mode::Closed;
    const bool flushed = !output || m_file.flush();
    m_file.close();
    if (!flushed)
        fail(QStringLiteral("Cannot write to file \"%1\": %2").arg(m_name, m_file.errorString()));
}

namespace tavro::rtl {

QStringList loadLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, file.errorString()));
    QStringList lines;
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine();
        chopLineEnd(bytes);
        lines << decodeLine(bytes);
    }
    return lines;
}

void saveLines(const QStringList& lines, const QString& fileName)
{
    QByteArray out;
    for (const QString& line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw EInOutError(
            QStringLiteral("Cannot write to file \"%1\": %2").arg(fileName, file.errorString()));
}

} // namespace tavro::rtl
