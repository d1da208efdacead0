// TDataSourceModel: a Qt table model on a TDataSource that shows a window of
// rows around the table's current row, read through a second view of the table,
// so that a grid costs the same on a table of a million rows as on one of ten
// and never moves the table to paint. Part of the forms-on-Qt layer.
#pragma once

#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

#include <memory>

// A grid column: the field it shows and its caption (the field's name when empty).
struct TGridColumn
{
    QString FieldName;
    QString Caption;
    int Width = 0; // pixels; 0: from the field's size
};

class TDataSourceModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TDataSourceModel(QObject* parent = nullptr);
    ~TDataSourceModel() override;

    // Binds the model (nullptr unbinds it: no rows).
    TDataSource* DataSource() const { return m_source; }
    void setDataSource(TDataSource* source);
    TtbTable* DataSet() const;

    // Without columns of its own the model shows every field of the table.
    void setColumns(const QList<TGridColumn>& columns);
    void addColumn(const QString& fieldName, const QString& caption = {}, int width = 0);
    void clearColumns();
    // The columns shown now (every field when none were given).
    QList<TGridColumn> shownColumns() const;
    QString fieldNameAt(int column) const;

    // How many rows the window holds (the rows a grid has room for).
    int capacity() const { return m_capacity; }
    void setCapacity(int rows);

    // When off, changes of the source only mark the window stale; refresh() or
    // switching it on again reads it. Grids switch it off while hidden.
    bool autoRefresh() const { return m_autoRefresh; }
    void setAutoRefresh(bool on);
    bool stale() const { return m_stale; }

    // Reads the window again around the source's current row.
    void refresh();
    // Forgets where the highlight stood: the next read puts the current row in
    // the middle of the window, or as low as the rows before it allow (a grid
    // that is shown again shows the view from its start when the row is near it).
    void resetPosition();

    // The window row of the source's current row; -1 when it has none.
    int currentRow() const { return m_current; }
    TBookmark bookmarkAt(int row) const;
    QString textAt(int row, int column) const;
    // True when the window begins at the view's first row (ends at its last).
    bool atStart() const { return m_atStart; }
    bool atEnd() const { return m_atEnd; }

    // Makes the window row `row` the table's current row; false when it is gone.
    bool selectRow(int row);
    // Moves the table's current row by `rows` (negative: back), reading the
    // window once afterwards.
    void moveBy(int rows);
    void moveFirst();
    void moveLast();

    // Off (the default): the grid is read-only. On: the cells of the current row
    // write their fields, putting the table into edit mode first.
    bool editable() const { return m_editable; }
    void setEditable(bool on) { m_editable = on; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // The window was read again; `row` is the current row in it (-1: none).
    void windowRead(int row);

private:
    struct Row
    {
        TBookmark bookmark = 0;
        QStringList texts;
    };

    void sourceChanged();
    Row readRow(const TtbTable& table, TBookmark bookmark) const;
    void readWindow();
    bool numericColumn(int column) const;

    QPointer<TDataSource> m_source;
    QMetaObject::Connection m_dataConnection;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_destroyedConnection;
    std::unique_ptr<TtbTable> m_reader;
    QList<TGridColumn> m_columns;
    QList<Row> m_rows;
    int m_current = -1;
    // Where the highlight stood on the screen, and the rows shown, before this read.
    int m_lastScreenRow = 0;
    QList<TBookmark> m_previousBookmarks;
    int m_capacity = 12;
    bool m_atStart = true;
    bool m_atEnd = true;
    bool m_autoRefresh = true;
    bool m_stale = false;
    bool m_editable = false;
    int m_suspended = 0;
};
