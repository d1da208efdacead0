// TDBGrid: the grid table view of the lookup dialogs and the customer form: the
// rows of a data source in columns by field with captions, whole rows selected,
// bound and unbound at run time, following the table's current row both ways
// (a click makes the row current; moving the table moves the highlight). Reads
// only the rows it shows. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"
#include "platform/vcl/data_source_model.h"

#include <QWidget>

#include <functional>

class QScrollBar;
class QTableView;
class TDataSource;

class TDBGrid : public TControl<QWidget>
{
    Q_OBJECT

public:
    explicit TDBGrid(QWidget* parent = nullptr, const QString& name = {});
    ~TDBGrid() override;

    TDataSource* DataSource() const { return m_model->DataSource(); }
    // nullptr unbinds the grid: it shows no rows and reads nothing.
    void setDataSource(TDataSource* source);

    // Columns by field, with the caption shown in the header; without any the
    // grid shows every field of the table under its name.
    void addColumn(const QString& fieldName, const QString& caption = {}, int width = 0);
    void clearColumns();
    QList<TGridColumn> Columns() const { return m_model->shownColumns(); }

    // Read-only by default (no editing, inserting or deleting); when off, the
    // cells of the current row edit their fields.
    bool ReadOnly() const { return !m_model->editable(); }
    void setReadOnly(bool on);

    // The field of the column last clicked; empty before any click.
    QString SelectedField() const { return m_selectedField; }

    // A click on a cell (the row is already current) and a double click.
    std::function<void(const QString& fieldName)> OnCellClick;
    std::function<void()> OnDblClick;

    // As the operator's click on the cell at window row `row`, column `column`.
    void clickCell(int row, int column);
    void doubleClickCell(int row, int column);
    // The keys the grid answers: Up, Down, PageUp, PageDown, Ctrl+Home, Ctrl+End.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    TDataSourceModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }
    QScrollBar* scrollBar() const { return m_scroll; }
    // The rows that fit; the window the model reads.
    int visibleRows() const { return m_model->capacity(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void windowRead(int row);
    void fitCapacity();
    void applyColumnWidths();
    void scrollAction(int action);
    int scrollValue() const;

    TDataSourceModel* m_model;
    QTableView* m_view;
    QScrollBar* m_scroll;
    QString m_selectedField;
    bool m_syncing = false;
};

using TcxGridDBTableView = TDBGrid;
