// TStrings, the class library's list of lines that controls expose (Lines,
// Items, SubItems), and TStringList, the same list held in memory. Indexes out
// of range raise EStringListError. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/rtl/exceptions.h"

#include <QString>
#include <QStringList>

class EStringListError : public Exception
{
public:
    using Exception::Exception;
};

class TStrings
{
public:
    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    // The line at `index`; raises EStringListError when out of range.
    QString Strings(int index) const;
    void setStrings(int index, const QString& s);
    QString operator[](int index) const { return Strings(index); }

    // Appends `s`; returns its index.
    virtual int Add(const QString& s);
    // Inserts before `index` (Count appends).
    void Insert(int index, const QString& s);
    void Delete(int index);
    virtual void Clear() = 0;
    // The first line equal to `s` without regard to case; -1 if none.
    virtual int IndexOf(const QString& s) const;

    // Every line followed by a line break.
    QString Text() const;
    void setText(const QString& text);
    // Lines separated by commas; lines with blanks, commas or quotes are quoted.
    QString CommaText() const;
    void setCommaText(const QString& text);

    void AddStrings(const TStrings& other);
    void Assign(const QStringList& lines);
    QStringList toStringList() const;

    void BeginUpdate() { ++m_updating; }
    void EndUpdate() { m_updating = m_updating > 0 ? m_updating - 1 : 0; }

protected:
    virtual QString get(int index) const = 0;
    virtual void put(int index, const QString& s) = 0;
    virtual void insertAt(int index, const QString& s) = 0;
    virtual void deleteAt(int index) = 0;
    void checkIndex(int index, int limit) const;

    int m_updating = 0;
};

class TStringList : public TStrings
{
public:
    TStringList() = default;
    explicit TStringList(const QStringList& lines)
        : m_lines(lines)
    {}

    int Count() const override { return static_cast<int>(m_lines.size()); }
    int Add(const QString& s) override;
    void Clear() override { m_lines.clear(); }
    int IndexOf(const QString& s) const override;

    // A sorted list keeps its lines in order without regard to case; Add inserts
    // in place and Insert is refused.
    bool Sorted() const { return m_sorted; }
    void setSorted(bool on);

protected:
    QString get(int index) const override { return m_lines.at(index); }
    void put(int index, const QString& s) override { m_lines[index] = s; }
    void insertAt(int index, const QString& s) override;
    void deleteAt(int index) override { m_lines.removeAt(index); }

private:
    QStringList m_lines;
    bool m_sorted = false;
};
