// The windowed table model on a data source.
#include "platform/vcl/data_source_model.h"

#include "platform/db/db_errors.h"
#include "platform/db/tdatasource.h"
#include "platform/db/tfield.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/db_text.h"
#include "platform/vcl/guard.h"

#include <algorithm>

namespace {

// A marker for a stored value that cannot be shown; the row stays readable.
const QString badCell = QStringLiteral("#ERROR");

} // namespace

TDataSourceModel::TDataSourceModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_reader(std::make_unique<TtbTable>())
{}

TDataSourceModel::~TDataSourceModel() = default;

void TDataSourceModel::setDataSource(TDataSource* source)
{
    if (source == m_source)
        return;
    disconnect(m_dataConnection);
    disconnect(m_stateConnection);
    disconnect(m_destroyedConnection);
    m_source = source;
    if (source) {
        m_dataConnection
            = connect(source, &TDataSource::dataChanged, this, &TDataSourceModel::sourceChanged);
        m_stateConnection
            = connect(source, &TDataSource::stateChanged, this, &TDataSourceModel::sourceChanged);
        m_destroyedConnection = connect(source, &QObject::destroyed, this, [this] {
            m_source = nullptr;
            refresh();
        });
    }
    m_current = -1;
    m_reader->Close();
    refresh();
}

TtbTable* TDataSourceModel::DataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

void TDataSourceModel::setColumns(const QList<TGridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
    refresh();
}

void TDataSourceModel::addColumn(const QString& fieldName, const QString& caption, int width)
{
    QList<TGridColumn> columns = m_columns;
    columns.append({fieldName, caption, width});
    setColumns(columns);
}

void TDataSourceModel::clearColumns()
{
    setColumns({});
}

QList<TGridColumn> TDataSourceModel::shownColumns() const
{
    if (!m_columns.isEmpty())
        return m_columns;
    QList<TGridColumn> all;
    TtbTable* table = DataSet();
    if (table && table->Active()) {
        for (const TField* field : table->Fields())
            all.append({field->FieldName(), field->FieldName(), 0});
    }
    return all;
}

QString TDataSourceModel::fieldNameAt(int column) const
{
    const QList<TGridColumn> columns = shownColumns();
    return column >= 0 && column < columns.size() ? columns[column].FieldName : QString();
}

void TDataSourceModel::setCapacity(int rows)
{
    rows = std::max(1, rows);
    if (rows == m_capacity)
        return;
    m_capacity = rows;
    refresh();
}

void TDataSourceModel::setAutoRefresh(bool on)
{
    m_autoRefresh = on;
    if (on && m_stale)
        refresh();
}

void TDataSourceModel::sourceChanged()
{
    if (m_suspended > 0)
        return;
    if (!m_autoRefresh) {
        m_stale = true;
        return;
    }
    refresh();
}

TBookmark TDataSourceModel::bookmarkAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].bookmark : 0;
}

QString TDataSourceModel::textAt(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].texts.size())
        return {};
    return m_rows[row].texts[column];
}

TDataSourceModel::Row TDataSourceModel::readRow(const TtbTable& table, TBookmark bookmark) const
{
    Row row;
    row.bookmark = bookmark;
    for (const TGridColumn& column : shownColumns()) {
        const TField* field = table.FindField(column.FieldName);
        if (!field) {
            row.texts << QString();
            continue;
        }
        try {
            row.texts << TDBText::displayText(*field);
        } catch (const EDatabaseError&) {
            row.texts << badCell;
        } catch (const EConvertError&) {
            row.texts << badCell;
        }
    }
    return row;
}

// The window keeps the current row where it was on the screen when it is still
// among the rows shown (a move inside the window moves only the highlight), and
// otherwise at the screen row the highlight had, so that a step past the last
// row shown scrolls by one. A window that reaches the view's end is filled from
// above.
void TDataSourceModel::readWindow()
{
    m_rows.clear();
    m_current = -1;
    m_atStart = m_atEnd = true;
    TtbTable* table = DataSet();
    if (!table || !table->Active()) {
        m_reader->Close();
        return;
    }
    const bool inserting = table->State() == dsInsert;
    if (table->IsEmpty() && !inserting) {
        m_reader->Close();
        return;
    }
    m_reader->CloneCursor(*table);
    TtbTable& reader = *m_reader;
    const TBookmark current = inserting ? reader.GetBookmark() : table->GetBookmark();
    const int capacity = m_capacity - (inserting ? 1 : 0);

    QList<Row> rows;
    int wanted = std::clamp(m_lastScreenRow, 0, std::max(0, capacity - 1));
    for (int i = 0; i < m_previousBookmarks.size(); ++i) {
        if (m_previousBookmarks[i] == current && current != 0)
            wanted = std::min(i, std::max(0, capacity - 1));
    }

    if (capacity > 0 && current != 0 && !reader.IsEmpty()) {
        QList<Row> before;
        bool start = false;
        while (before.size() < wanted) {
            reader.Prior();
            if (reader.Bof()) {
                start = true;
                break;
            }
            before.prepend(readRow(reader, reader.GetBookmark()));
        }
        if (before.size() < wanted)
            start = true;
        reader.GotoBookmark(current);
        rows = before;
        rows.append(inserting ? readRow(reader, current) : readRow(*table, current));
        const int currentIndex = int(before.size());
        bool end = false;
        while (rows.size() < capacity) {
            reader.Next();
            if (reader.Eof()) {
                end = true;
                break;
            }
            rows.append(readRow(reader, reader.GetBookmark()));
        }
        int shift = 0;
        if (rows.size() < capacity && !start) {
            reader.GotoBookmark(rows.first().bookmark);
            while (rows.size() < capacity) {
                reader.Prior();
                if (reader.Bof()) {
                    start = true;
                    break;
                }
                rows.prepend(readRow(reader, reader.GetBookmark()));
                ++shift;
            }
        }
        if (!end && rows.size() == capacity) {
            reader.GotoBookmark(rows.last().bookmark);
            reader.Next();
            end = reader.Eof();
        }
        if (!start) {
            reader.GotoBookmark(rows.first().bookmark);
            reader.Prior();
            start = reader.Bof();
        }
        m_atStart = start;
        m_atEnd = end;
        m_current = inserting ? -1 : currentIndex + shift;
    }
    if (inserting) {
        // The new row is not stored yet: it is shown from the table's own row
        // buffer below the rows before it.
        if (rows.size() >= m_capacity)
            rows.removeFirst();
        rows.append(readRow(*table, 0));
        m_current = int(rows.size()) - 1;
        m_atEnd = true;
    }
    m_rows = rows;
}

void TDataSourceModel::refresh()
{
    m_stale = false;
    beginResetModel();
    try {
        readWindow();
    } catch (...) {
        m_rows.clear();
        m_current = -1;
        endResetModel();
        throw;
    }
    m_previousBookmarks.clear();
    for (const Row& row : std::as_const(m_rows))
        m_previousBookmarks << row.bookmark;
    if (m_current >= 0)
        m_lastScreenRow = m_current;
    endResetModel();
    Q_EMIT windowRead(m_current);
}

void TDataSourceModel::resetPosition()
{
    m_lastScreenRow = m_capacity / 2;
    m_previousBookmarks.clear();
}

bool TDataSourceModel::selectRow(int row)
{
    TtbTable* table = DataSet();
    if (!table || !table->Active() || row < 0 || row >= m_rows.size())
        return false;
    if (row == m_current)
        return true;
    const TBookmark bookmark = m_rows[row].bookmark;
    if (bookmark == 0)
        return false;
    if (table->GotoBookmark(bookmark))
        return true;
    refresh(); // the row is gone: show what there is now
    return false;
}

void TDataSourceModel::moveBy(int rows)
{
    TtbTable* table = DataSet();
    if (!table || !table->Active() || rows == 0)
        return;
    {
        ++m_suspended;
        struct Resume
        {
            int& count;
            ~Resume() { --count; }
        } resume{m_suspended};
        for (int i = 0; i < std::abs(rows); ++i) {
            if (rows > 0) {
                table->Next();
                if (table->Eof())
                    break;
            } else {
                table->Prior();
                if (table->Bof())
                    break;
            }
        }
    }
    if (m_current >= 0)
        m_lastScreenRow = std::clamp(m_current + rows, 0, m_capacity - 1);
    m_previousBookmarks.clear();
    refresh();
}

void TDataSourceModel::moveFirst()
{
    TtbTable* table = DataSet();
    if (!table || !table->Active())
        return;
    m_lastScreenRow = 0;
    m_previousBookmarks.clear();
    table->First();
}

void TDataSourceModel::moveLast()
{
    TtbTable* table = DataSet();
    if (!table || !table->Active())
        return;
    m_lastScreenRow = m_capacity - 1;
    m_previousBookmarks.clear();
    table->Last();
}

bool TDataSourceModel::numericColumn(int column) const
{
    TtbTable* table = DataSet();
    if (!table || !table->Active())
        return false;
    const TField* field = table->FindField(fieldNameAt(column));
    return field && tavro::db::isNumberType(field->DataType());
}

int TDataSourceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TDataSourceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shownColumns().size());
}

QVariant TDataSourceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return textAt(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return numericColumn(index.column()) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                             : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant TDataSourceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const QList<TGridColumn> columns = shownColumns();
    if (section < 0 || section >= columns.size())
        return {};
    return columns[section].Caption.isEmpty() ? columns[section].FieldName
                                              : columns[section].Caption;
}

Qt::ItemFlags TDataSourceModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable && index.row() == m_current)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TDataSourceModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_editable || role != Qt::EditRole || !index.isValid() || index.row() != m_current)
        return false;
    TtbTable* table = DataSet();
    if (!table || !table->Active())
        return false;
    const QString fieldName = fieldNameAt(index.column());
    // Called from the view's editor, inside Qt's event loop: errors are reported
    // here and the cell keeps its old value.
    const bool written = tavro::vcl::guarded([&] {
        TField& field = table->FieldByName(fieldName);
        if (table->State() == dsBrowse)
            table->Edit();
        field.setAsString(value.toString());
    });
    if (table->Active() && m_current >= 0 && m_current < m_rows.size()) {
        m_rows[m_current] = readRow(*table, m_rows[m_current].bookmark);
        Q_EMIT dataChanged(this->index(m_current, 0), this->index(m_current, columnCount() - 1));
    }
    return written;
}
