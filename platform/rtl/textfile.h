// TextFile: the class library's line-by-line text files (assign, rewrite or
// append or reset, write and read lines, close), plus whole-file line lists.
// Part of the run-time library layer.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Lines are written with "\r\n", as the programs that read the system's reports
// and exports expect; reading accepts "\n" and "\r\n". Text is UTF-8 (plain ASCII
// stays one byte a character); a line that is not UTF-8 is read as Latin-1.
// Every failure throws EInOutError naming the file.
class TextFile
{
public:
    TextFile() = default;
    explicit TextFile(const QString& fileName) { AssignFile(fileName); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    void AssignFile(const QString& fileName);
    // Creates or empties the file for writing.
    void Rewrite();
    // Opens an existing file for writing at its end.
    void Append();
    // Opens an existing file for reading from its start.
    void Reset();
    void Write(const QString& text);
    void Writeln(const QString& line = QString());
    // The next line without its end; "" once the end is reached.
    QString Readln();
    void Readln(QString& line) { line = Readln(); }
    bool Eof() const;
    void CloseFile();

    bool isOpen() const { return m_mode != Mode::Closed; }
    const QString& fileName() const { return m_name; }
    // For a file that must end its lines otherwise (e.g. "\n").
    void setLineEnd(const QByteArray& lineEnd) { m_lineEnd = lineEnd; }

private:
    enum class Mode { Closed, Input, Output };
    void open(QIODevice::OpenMode mode, Mode as);
    [[noreturn]] void fail(const QString& what) const;

    QString m_name;
    QFile m_file;
    Mode m_mode = Mode::Closed;
    QByteArray m_lineEnd = "\r\n";
};

// The class library's procedure forms, so a file is handled as it is described.
inline void AssignFile(TextFile& f, const QString& fileName)
{
    f.AssignFile(fileName);
}
inline void Rewrite(TextFile& f)
{
    f.Rewrite();
}
inline void Append(TextFile& f)
{
    f.Append();
}
inline void Reset(TextFile& f)
{
    f.Reset();
}
inline void Write(TextFile& f, const QString& text)
{
    f.Write(text);
}
inline void Writeln(TextFile& f, const QString& line = QString())
{
    f.Writeln(line);
}
inline void Readln(TextFile& f, QString& line)
{
    f.Readln(line);
}
inline bool Eof(const TextFile& f)
{
    return f.Eof();
}
inline void CloseFile(TextFile& f)
{
    f.CloseFile();
}

namespace tavro::rtl {

// Every line of a text file (a string list's LoadFromFile); EInOutError when it cannot be read.
QStringList loadLines(const QString& fileName);
// Replaces the file with the lines, each ended by "\r\n" (a string list's SaveToFile).
void saveLines(const QStringList& lines, const QString& fileName);

} // namespace tavro::rtl
