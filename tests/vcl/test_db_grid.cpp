// Tests of the data-bound grid and its windowed model: the rows around the
// table's current row, following the row both ways, columns by field, binding at
// run time, and reading only the rows shown.
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/db/tdatasource.h"
#include "platform/vcl/db_grid.h"
#include "tests/support/store_fixture.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using tavro::db::FieldType;

tavro::db::TableDef itemsTable()
{
    return {QStringLiteral("ITEMS"),
            {{QStringLiteral("CODE"), FieldType::String, 10},
             {QStringLiteral("DESC"), FieldType::String, 20},
             {QStringLiteral("PRICE"), FieldType::Money, 0},
             {QStringLiteral("ONHAND"), FieldType::Float, 0}},
            {{QStringLiteral("CODE"), {QStringLiteral("CODE")}, true},
             {QStringLiteral("DESC"), {QStringLiteral("DESC")}, false}}};
}

class GridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setTableName(QStringLiteral("ITEMS"));
        table.setIndexName(QStringLiteral("CODE"));
        table.Open();
        source.setDataSet(&table);
    }
    void addItems(int count)
    {
        TtbTransaction transaction(table.Session());
        for (int i = 1; i <= count; ++i) {
            table.Append();
            table.FieldByName(QStringLiteral("CODE")).setAsString(code(i));
            table.FieldByName(QStringLiteral("DESC")).setAsString(QStringLiteral("Item %1").arg(i));
            table.FieldByName(QStringLiteral("PRICE")).setAsFloat(i * 1.25);
            table.FieldByName(QStringLiteral("ONHAND")).setAsFloat(i);
            table.Post();
        }
        transaction.Commit();
        table.First();
    }
    static QString code(int i) { return QStringLiteral("I%1").arg(i, 4, 10, QLatin1Char('0')); }
    QString current() const { return table.FieldByName(QStringLiteral("CODE")).AsString(); }
    static QStringList codes(const TDataSourceModel& model)
    {
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.textAt(row, 0);
        return shown;
    }

    StoreFixture store{{itemsTable()}};
    TtbTable table;
    TDataSource source;
};

TEST_F(GridTest, ShowsAWindowAroundTheCurrentRowAndScrollsByOnePastItsEdge)
{
    addItems(1000);
    TDataSourceModel model;
    model.setCapacity(4);
    model.addColumn(QStringLiteral("CODE"), QStringLiteral("Code"));
    model.setDataSource(&source);
    EXPECT_EQ(codes(model), (QStringList{"I0001", "I0002", "I0003", "I0004"}));
    EXPECT_EQ(model.currentRow(), 0);
    EXPECT_TRUE(model.atStart());
    EXPECT_FALSE(model.atEnd());

    // A move inside the window moves the highlight only.
    table.Next();
    table.Next();
    table.Next();
    EXPECT_EQ(codes(model), (QStringList{"I0001", "I0002", "I0003", "I0004"}));
    EXPECT_EQ(model.currentRow(), 3);
    // One past the last row shown scrolls by one.
    table.Next();
    EXPECT_EQ(codes(model), (QStringList{"I0002", "I0003", "I0004", "I0005"}));
    EXPECT_EQ(model.currentRow(), 3);

    // A jump keeps the highlight's screen row; near the end the window fills from above.
    ASSERT_TRUE(table.FindKey({code(500)}));
    EXPECT_EQ(codes(model), (QStringList{"I0497", "I0498", "I0499", "I0500"}));
    table.Last();
    EXPECT_EQ(codes(model), (QStringList{"I0997", "I0998", "I0999", "I1000"}));
    EXPECT_TRUE(model.atEnd());
    table.First();
    EXPECT_EQ(model.currentRow(), 0);
    EXPECT_EQ(codes(model).first(), "I0001");
}

TEST_F(GridTest, FollowsTheRowBothWays)
{
    addItems(20);
    TDBGrid grid(nullptr, QStringLiteral("grid"));
    grid.resize(400, 300);
    grid.addColumn(QStringLiteral("CODE"), QStringLiteral("Code"));
    grid.addColumn(QStringLiteral("DESC"), QStringLiteral("Description"));
    grid.setDataSource(&source);
    grid.show();
    ASSERT_GT(grid.visibleRows(), 3);
    QString clicked;
    grid.OnCellClick = [&](const QString& field) { clicked = field + "@" + current(); };

    grid.clickCell(2, 1);
    EXPECT_EQ(current(), "I0003");
    EXPECT_EQ(clicked, "DESC@I0003");
    EXPECT_EQ(grid.SelectedField(), "DESC");
    EXPECT_EQ(grid.view()->selectionModel()->selectedRows().value(0).row(), 2);

    ASSERT_TRUE(table.FindKey({code(2)}));
    EXPECT_EQ(grid.model()->currentRow(), 1);
    EXPECT_EQ(grid.view()->selectionModel()->selectedRows().value(0).row(), 1);

    // The grid's keys move the table.
    EXPECT_TRUE(grid.handleKey(Qt::Key_Down, Qt::NoModifier));
    EXPECT_EQ(current(), "I0003");
    EXPECT_TRUE(grid.handleKey(Qt::Key_End, Qt::ControlModifier));
    EXPECT_EQ(current(), "I0020");
    EXPECT_EQ(grid.scrollBar()->value(), grid.scrollBar()->maximum());
    EXPECT_TRUE(grid.handleKey(Qt::Key_PageUp, Qt::NoModifier));
    EXPECT_EQ(current(), code(20 - grid.visibleRows()));
    EXPECT_FALSE(grid.handleKey(Qt::Key_A, Qt::NoModifier));
}

TEST_F(GridTest, AGridShownAgainShowsItsRowWithTheRowsBeforeIt)
{
    addItems(200);
    TDBGrid grid;
    grid.resize(400, 300);
    grid.addColumn(QStringLiteral("CODE"));
    grid.setDataSource(&source);
    ASSERT_TRUE(table.FindKey({code(3)}));
    grid.show();
    const int rows = grid.visibleRows();
    ASSERT_GT(rows, 4);
    EXPECT_EQ(grid.model()->textAt(0, 0), code(1)); // near the start: from the start
    EXPECT_EQ(grid.model()->currentRow(), 2);

    grid.hide();
    ASSERT_TRUE(table.FindKey({code(100)}));
    grid.show();
    EXPECT_EQ(grid.model()->currentRow(), rows / 2);
    EXPECT_EQ(grid.model()->textAt(0, 0), code(100 - rows / 2));
}

TEST_F(GridTest, ColumnsByFieldWithCaptionsAndEveryFieldWithoutThem)
{
    addItems(2);
    TDataSourceModel model;
    model.setDataSource(&source);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "CODE");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "ONHAND");

    model.addColumn(QStringLiteral("PRICE"), QStringLiteral("Price"));
    model.addColumn(QStringLiteral("ONHAND"), QStringLiteral("Onhand"));
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Price");
    EXPECT_EQ(model.textAt(1, 0), "$2.50");
    EXPECT_EQ(model.textAt(1, 1), "2");
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(GridTest, BoundAndUnboundAtRunTimeAndIdleWhileHidden)
{
    addItems(3);
    TDBGrid grid;
    grid.addColumn(QStringLiteral("CODE"));
    EXPECT_EQ(grid.model()->rowCount(), 0);
    grid.setDataSource(&source);
    grid.show();
    EXPECT_EQ(grid.model()->rowCount(), 3);

    grid.hide();
    table.Last();
    EXPECT_TRUE(grid.model()->stale()); // hidden: nothing read
    grid.show();
    EXPECT_FALSE(grid.model()->stale());
    EXPECT_EQ(grid.model()->currentRow(), 2);

    grid.setDataSource(nullptr);
    EXPECT_EQ(grid.model()->rowCount(), 0);
    table.First(); // an unbound grid does not follow
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

TEST_F(GridTest, EditableGridWritesTheCurrentRowAndShowsANewOne)
{
    addItems(2);
    TDataSourceModel model;
    model.addColumn(QStringLiteral("CODE"));
    model.addColumn(QStringLiteral("DESC"));
    model.setEditable(true);
    model.setDataSource(&source);
    ASSERT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("Changed")));
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(model.textAt(0, 1), "Changed");
    table.Post();

    table.Append();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.currentRow(), 2);
    EXPECT_TRUE(model.setData(model.index(2, 0), QStringLiteral("NEW")));
    EXPECT_EQ(model.textAt(2, 0), "NEW");
    table.Post();
    EXPECT_EQ(codes(model), (QStringList{"I0001", "I0002", "NEW"}));
}

} // namespace
