// Tests of store creation and checking: definitions refused with a clear error,
// existing stores kept, foreign files refused, and the layout read back from the
// file as it was defined.
#include "tests/db/db_fixture.h"

#include "platform/db/db_errors.h"
#include "platform/db/engine_p.h"
#include "platform/db/store.h"

#include <QFile>

using namespace dbtest;
using namespace tavro::db;

namespace {

QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

TEST(StoreTest, RefusesDefinitionsThatAreNotValid)
{
    struct Case
    {
        const char* name;
        TableDef table;
        QString mentions;
    };
    const QList<Case> cases = {
        {"no fields", {"EMPTY", {}, {}}, "EMPTY"},
        {"field twice", {"T", {{"A", FieldType::Float, 0}, {"a", FieldType::Float, 0}}, {}}, "a"},
        {"string without size", {"T", {{"S", FieldType::String, 0}}, {}}, "T.S"},
        {"index on an unknown field",
         {"T", {{"A", FieldType::Float, 0}}, {{"BYB", {"B"}, false}}},
         "B"},
        {"index without fields",
         {"T", {{"A", FieldType::Float, 0}}, {{"NONE", {}, false}}},
         "NONE"},
        {"name with a dot", {"T.B", {{"A", FieldType::Float, 0}}, {}}, "T.B"},
    };
    QTemporaryDir temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = temp.filePath(c.name);
        const QString message = errorOf([&] { createStore(dir, {c.table}); });
        EXPECT_TRUE(message.contains(c.mentions)) << qPrintable(message);
        EXPECT_FALSE(QFile::exists(dir + "/tavro.db"));
    }
}

TEST(StoreTest, KeepsAnExistingStoreUnlessToldToReplaceIt)
{
    QTemporaryDir temp;
    createStore(temp.path(), {counterTable()});
    EXPECT_TRUE(
        errorOf([&] { createStore(temp.path(), {itemsTable()}); }).contains("already exists"));
    auto connection = engine::openSqlite(temp.filePath("tavro.db"), engine::OpenMode::Existing);
    EXPECT_TRUE(connection->readTable("COUNTER"));
    connection.reset();
    createStore(temp.path(), {itemsTable()}, ExistingStore::Replace);
    connection = engine::openSqlite(temp.filePath("tavro.db"), engine::OpenMode::Existing);
    EXPECT_FALSE(connection->readTable("COUNTER"));
    EXPECT_TRUE(connection->readTable("items")); // names are matched without regard to case
}

TEST(StoreTest, CheckRefusesFilesThatAreNotStores)
{
    QTemporaryDir temp;
    const QString store = temp.filePath("store");
    createStore(store, {counterTable()});
    EXPECT_NO_THROW(checkStore(store));
    EXPECT_NO_THROW(checkStore(store + "/tavro.db"));

    const QString garbage = temp.filePath("garbage.db");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, '\x5a'));
    file.close();
    const QString foreign = temp.filePath("foreign.db");
    engine::openSqlite(foreign, engine::OpenMode::Create)
        ->exec("CREATE TABLE other (x)", "making a foreign file");

    for (const QString& path : {garbage, foreign, temp.filePath("missing.db"), temp.path()}) {
        SCOPED_TRACE(qPrintable(path));
        const QString message = errorOf([&] { checkStore(path); });
        EXPECT_NE(message, "<no error>");
        EXPECT_TRUE(message.contains(QFileInfo(path).fileName())) << qPrintable(message);
    }
}

TEST(StoreTest, LayoutIsReadBackFromTheFile)
{
    StoreFixture fixture({itemsTable()});
    auto items = openTable("ITEMS.B");
    const TableDef& layout = items->layout();
    const TableDef defined = itemsTable();
    ASSERT_EQ(layout.fields.size(), defined.fields.size());
    for (int i = 0; i < defined.fields.size(); ++i) {
        SCOPED_TRACE(qPrintable(defined.fields[i].name));
        EXPECT_EQ(layout.fields[i].name, defined.fields[i].name);
        EXPECT_EQ(layout.fields[i].type, defined.fields[i].type);
        EXPECT_EQ(layout.fields[i].size, defined.fields[i].size);
    }
    ASSERT_EQ(layout.indexes.size(), defined.indexes.size());
    for (int i = 0; i < defined.indexes.size(); ++i) {
        EXPECT_EQ(layout.indexes[i].name, defined.indexes[i].name);
        EXPECT_EQ(layout.indexes[i].fields, defined.indexes[i].fields);
        EXPECT_EQ(layout.indexes[i].unique, defined.indexes[i].unique);
    }
}

TEST(StoreTest, DatabaseNameResolvesAliasesAndDirectories)
{
    StoreFixture fixture({counterTable()});
    EXPECT_EQ(databaseDirectory("Tavro"), fixture.dir());
    EXPECT_EQ(databaseDirectory("tavro"), fixture.dir());
    EXPECT_EQ(databaseDirectory(fixture.dir()), fixture.dir());
    EXPECT_TRUE(errorOf([] { databaseDirectory("Nowhere"); }).contains("Nowhere"));
    fixture.registerAlias("Company", fixture.tempPath("empty"));
    EXPECT_TRUE(errorOf([] { databaseFile("Company"); }).contains("no store database"));
}

} // namespace
