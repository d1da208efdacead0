// TIniFile: settings in a Windows-style ini file ([Section], key=value, ';'
// comments), with the class library's rules for names, defaults and number reads.
// Part of the run-time library layer.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Sections and keys are matched without regard to case; blanks around keys and
// values are dropped, as is one pair of quotes around a value. Lines that are
// neither a section, a key=value pair nor a comment are ignored (and kept when the
// file is written). A missing file is an empty one. Reads see changes other
// programs make to the file; writes go to the file at once, keeping every other
// line as it was.
class TIniFile
{
public:
    explicit TIniFile(QString fileName);

    const QString& FileName() const { return m_fileName; }

    // A missing key gives `fallback`; a key that is present gives its value, even empty.
    QString ReadString(const QString& section, const QString& ident, const QString& fallback) const;
    // `fallback` when the key is missing or its value is not an integer ("$1F" hex allowed).
    int ReadInteger(const QString& section, const QString& ident, int fallback) const;
    // Read as an integer, non-zero meaning true: "True" is not a number and gives `fallback`.
    bool ReadBool(const QString& section, const QString& ident, bool fallback) const;
    double ReadFloat(const QString& section, const QString& ident, double fallback) const;

    // EInOutError("Unable to write to <file>") when the file cannot be written.
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    void WriteBool(const QString& section, const QString& ident, bool value); // 1 or 0
    void WriteFloat(const QString& section, const QString& ident, double value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    // The key names of the section, in file order; empty when it does not exist.
    void ReadSection(const QString& section, QStringList& idents) const;
    void ReadSections(QStringList& sections) const;
    // "key=value" lines of the section.
    void ReadSectionValues(const QString& section, QStringList& values) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& ident);

    // Writes what an earlier failed write left unsaved; nothing when all is saved.
    void UpdateFile();

private:
    struct Line
    {
        enum class Kind { Other, Section, Key };
        Kind kind = Kind::Other;
        QString text;  // the line as it stands in the file
        QString name;  // section or key name, trimmed
        QString value; // key value, trimmed and unquoted
    };

    void refresh() const;
    void load() const;
    void save();
    int sectionIndex(const QString& section) const;
    int sectionEnd(int header) const;
    int keyIndex(int header, const QString& ident) const;

    QString m_fileName;
    mutable QList<Line> m_lines;
    mutable bool m_loaded = false;
    mutable QDateTime m_stamp;
    mutable qint64 m_size = -1;
    mutable QByteArray m_lineEnd = "\n";
    mutable bool m_latin1 = false;
    bool m_dirty = false;
};
