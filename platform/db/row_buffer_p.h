// The row buffer of a table component: each field's value in its stored form, a
// number or UTF-8 text kept in one byte array for the whole row, so that reading
// a row copies bytes and a field is decoded only when it is read. Private to the
// table layer.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <vector>

namespace tavro::db {

// Why a stored value cannot be used (another program wrote it).
enum class CellProblem : quint8 {
    None,
    NotANumber,   // text in a number field
    NotAnInteger, // a fraction or a number beyond the range of a small integer
    TooLong,      // text longer than its string field
};

struct Cell
{
    double number = 0;
    qint32 offset = 0; // of the text in the row's bytes
    qint32 size = -1;  // bytes of text; -1 for a number
    CellProblem problem = CellProblem::None;

    bool isText() const { return size >= 0; }
};

class RowBuffer
{
public:
    std::vector<Cell> cells;

    int count() const { return int(cells.size()); }
    void resize(int count) { cells.resize(size_t(count)); }
    // Forgets every text (before a row is read into the buffer).
    void clearText() { m_text.resize(0); }

    QByteArrayView bytes(const Cell& cell) const
    {
        return cell.size <= 0 ? QByteArrayView()
                              : QByteArrayView(m_text.constData() + cell.offset, cell.size);
    }
    QByteArrayView bytes(int index) const { return bytes(cells[size_t(index)]); }
    QString string(int index) const { return QString::fromUtf8(bytes(index)); }

    void setNumber(int index, double value)
    {
        Cell& cell = cells[size_t(index)];
        cell.number = value;
        cell.size = -1;
        cell.problem = CellProblem::None;
    }
    void setText(int index, QByteArrayView utf8, CellProblem problem = CellProblem::None);
    void setText(int index, const QString& text) { setText(index, QByteArrayView(text.toUtf8())); }

private:
    void compact();

    QByteArray m_text;
    qsizetype m_compactAt = 65536;
};

inline void RowBuffer::setText(int index, QByteArrayView utf8, CellProblem problem)
{
    // Edits append; a row edited over and over is packed again now and then.
    if (m_text.size() > m_compactAt)
        compact();
    Cell& cell = cells[size_t(index)];
    cell.number = 0;
    cell.offset = qint32(m_text.size());
    cell.size = qint32(utf8.size());
    cell.problem = problem;
    m_text.append(utf8.data(), utf8.size());
}

inline void RowBuffer::compact()
{
    QByteArray packed;
    for (Cell& cell : cells) {
        if (cell.size <= 0)
            continue;
        const qint32 offset = qint32(packed.size());
        packed.append(m_text.constData() + cell.offset, cell.size);
        cell.offset = offset;
    }
    m_text = std::move(packed);
    m_compactAt = std::max<qsizetype>(65536, 2 * m_text.size());
}

} // namespace tavro::db
