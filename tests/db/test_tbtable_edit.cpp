// Tests of the table component's editing: append defaults, post and cancel, the
// pending edit posted by moves and searches, delete positioning, field
// conversions, calculated fields and read-only tables.
#include "tests/db/db_fixture.h"

#include "platform/db/db_errors.h"

#include <cmath>

using namespace dbtest;

namespace {

// Each test edits a small three-row table through items and then checks both what that table shows
// and what was stored. The two can differ while an edit is pending, so stored values are mostly
// read through a second view opened on the same table. The fixture fills the rows afresh before
// each test, which lets tests delete, rename or damage them freely. A typical path is to find a
// row, call Edit or Append, set fields, then Post or Cancel, with State showing which stage the
// table is in. Some tests loop over a case table on one row, and there each pass has to leave that
// row findable for the next.
class EditTest : public DbTest
{
protected:
    // Leaves rows A, B and C with prices 1, 2 and 3. Fields not named here, such as BAL, QTY and
    // SOLD, stay unset, and later tests count on that.
    void SetUp() override
    {
        items = openTable("ITEMS", "0 - CODE");
        addRows(*items, {"CODE", "DESC", "PRICE"},
                {{"A", "a", 1.0}, {"B", "b", 2.0}, {"C", "c", 3.0}});
    }
    QString desc(const QString& code)
    {
        auto view = openTable("ITEMS", "0 - CODE");
        return view->FindKey({code}) ? view->FieldByName("DESC").AsString()
                                     : QStringLiteral("<none>");
    }
    std::unique_ptr<TtbTable> items;
};

TEST_F(EditTest, AppendStartsFromDefaultsAndPostKeepsTheRowCurrent)
{
    items->Append();
    EXPECT_EQ(items->State(), dsInsert);
    EXPECT_EQ(items->FieldByName("DESC").AsString(), "");
    EXPECT_TRUE(items->FieldByName("SOLD").IsNull());
    EXPECT_EQ(items->FieldByName("QTY").AsInteger(), 0);
    // BB sorts between B and C, so the Next after the post shows whether the new row took its
    // place in the index: it must reach C, not the end of the table.
    items->FieldByName("CODE").setAsString("BB");
    items->Post();
    EXPECT_EQ(items->State(), dsBrowse);
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "BB");
    items->Next();
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "C"); // moves on in index order
}

TEST_F(EditTest, PendingEditIsPostedByMovesAndSearches)
{
    struct Case
    {
        const char* name;
        std::function<void(TtbTable&)> move;
    };
    // Each action gets a table with an unposted edit on row B and must post it before doing its
    // own work. Most of them leave B, while Refresh moves nowhere by itself, so the post can't
    // depend on the current row changing.
    const QList<Case> cases = {
        {"Next", [](TtbTable& t) { t.Next(); }},
        {"Prior", [](TtbTable& t) { t.Prior(); }},
        {"First", [](TtbTable& t) { t.First(); }},
        {"Last", [](TtbTable& t) { t.Last(); }},
        {"FindKey", [](TtbTable& t) { t.FindKey({"C"}); }},
        {"FindNearest", [](TtbTable& t) { t.FindNearest({"A"}); }},
        {"Refresh", [](TtbTable& t) { t.Refresh(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(items->FindKey({"B"}));
        items->Edit();
        // The text differs on every pass, "edit 1" up to "edit 7", so a value left by an earlier
        // case can't make a later one pass.
        const QString text = QStringLiteral("edit %1").arg(++n);
        items->FieldByName("DESC").setAsString(text);
        c.move(*items);
        EXPECT_EQ(items->State(), dsBrowse);
        // The state alone would also be dsBrowse if the edit had been dropped; the second view
        // proves that it was written.
        EXPECT_EQ(desc("B"), text);
    }
}

TEST_F(EditTest, CancelRestoresTheRowAndWritesNothing)
{
    ASSERT_TRUE(items->FindKey({"B"}));
    items->Edit();
    items->FieldByName("DESC").setAsString("changed");
    items->Cancel();
    EXPECT_EQ(items->FieldByName("DESC").AsString(), "b");
    EXPECT_EQ(desc("B"), "b");
    // Cancelling an append has two effects to check: the new row vanishes, so the count stays 3,
    // and the cursor returns to B, the row that was current before Append.
    items->Append();
    items->FieldByName("CODE").setAsString("X");
    items->Cancel();
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "B");
    EXPECT_EQ(items->RecordCount(), 3);
}

TEST_F(EditTest, DeleteMakesTheNextRowCurrentAndEofAfterTheLast)
{
    ASSERT_TRUE(items->FindKey({"A"}));
    items->Delete();
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "B");
    EXPECT_FALSE(items->Eof());
    // B and C are left here. Deleting C leaves no following row, so Eof becomes true and the
    // cursor falls back to B, the new last row.
    items->Last();
    items->Delete();
    EXPECT_TRUE(items->Eof());
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "B");
    // This removes the last remaining row. An empty table reports Eof, and a further Delete throws
    // because there is no current row to remove.
    items->Delete();
    EXPECT_TRUE(items->Eof());
    EXPECT_TRUE(items->IsEmpty());
    EXPECT_EQ(items->RecordCount(), 0);
    EXPECT_THROW(items->Delete(), EDatabaseError);
}

TEST_F(EditTest, DuplicateUniqueKeyIsRefusedAndNothingIsWritten)
{
    items->Append();
    items->FieldByName("CODE").setAsString("A");
    EXPECT_THROW(items->Post(), EDatabaseError);
    // A refused post keeps the table in insert state with the entered values, so the caller can
    // correct the key and post again or give up with Cancel.
    EXPECT_EQ(items->State(), dsInsert);
    items->Cancel();
    EXPECT_EQ(items->RecordCount(), 3);
}

TEST_F(EditTest, FieldsConvertOnWriteAndRefuseBadText)
{
    struct Case
    {
        const char* name;
        QString field;
        QVariant input;
        QString stored;
        bool fails;
    };
    // The cases share row A and run in order, so a field keeps what an earlier case stored: PRICE
    // goes from 12.75 to 0 before the bad text is tried. The limits matter here: -32768 is the
    // lowest 16-bit value and 40000 lies above the highest, 32767, while February 29 exists in
    // 2024 but not in 2023.
    const QList<Case> cases = {
        {"string cut to its size", "CODE", "ABCDEFGHIJKLMN", "ABCDEFGHIJ", false},
        {"number into a string", "DESC", 2.5, "2.5", false},
        {"text into a float", "PRICE", " 12.75 ", "12.75", false},
        {"empty text clears a float", "PRICE", "", "0", false},
        {"not a number", "PRICE", "12,x", "", true},
        {"smallint in range", "QTY", -32768, "-32768", false},
        {"smallint out of range", "QTY", 40000, "", true},
        {"smallint from text", "QTY", "17", "17", false},
        {"ISO date text", "SOLD", "2024-02-29", "2/29/2024", false},
        {"US date text", "SOLD", "3/7/2024", "3/7/2024", false},
        {"no such date", "SOLD", "2023-02-29", "", true},
        {"time text", "AT", "13:05:09", "1:05:09 PM", false},
        {"money rounds to 4 places", "BAL", 1.23456789, "1.2346", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(items->FindKey({"A"}));
        items->Edit();
        TField& field = items->FieldByName(c.field);
        const QString before = field.AsString();
        // Bad input is refused at the assignment, not at Post, and the field keeps its former
        // value. Cancel then ends the edit, so the next case starts from a browsing table.
        if (c.fails) {
            EXPECT_THROW(field.setValue(c.input), EConvertError);
            EXPECT_EQ(field.AsString(), before);
            items->Cancel();
            continue;
        }
        // BAL goes through the currency setter, so its case covers the rounding there: 1.23456789
        // is stored as 1.2346. The other cases rely on setValue to convert from whatever type the
        // variant carries.
        if (c.field == "BAL")
            field.setAsCurrency(c.input.toDouble());
        else
            field.setValue(c.input);
        items->Post();
        auto view = openTable("ITEMS", "0 - CODE");
        // The CODE case changes the key itself, so the row must be looked up under the cut text
        // ABCDEFGHIJ; in the other cases it is still A.
        ASSERT_TRUE(view->FindKey({c.field == "CODE" ? c.stored : QString("A")}));
        EXPECT_EQ(view->FieldByName(c.field).AsString(), c.stored);
        // Puts the key back to A, since each pass begins by finding that row. After the post items
        // is still on the renamed row, so no search is needed first.
        if (c.field == "CODE") {
            items->Edit();
            items->FieldByName("CODE").setAsString("A");
            items->Post();
        }
    }
}

TEST_F(EditTest, FieldReadersFollowTheFieldType)
{
    ASSERT_TRUE(items->FindKey({"A"}));
    items->Edit();
    items->FieldByName("PRICE").setAsFloat(2.5);
    items->FieldByName("SOLD").setAsDate(QDate(2024, 3, 1));
    items->FieldByName("AT").setAsTime(QTime(9, 30, 0, 250));
    items->FieldByName("DESC").setAsString("Yes");
    items->Post();
    EXPECT_EQ(items->FieldByName("PRICE").AsInteger(), 2); // half to even
    EXPECT_EQ(items->FieldByName("PRICE").AsString(), "2.5");
    EXPECT_EQ(items->FieldByName("SOLD").AsDate(), QDate(2024, 3, 1));
    // A date field has no time of day, so reading it as a date and time gives midnight.
    EXPECT_EQ(items->FieldByName("SOLD").AsDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(items->FieldByName("AT").AsTime(), QTime(9, 30, 0, 250));
    // The same text "Yes" is readable as a boolean but not as a number: AsBoolean gives true,
    // while AsFloat throws instead of returning 0.
    EXPECT_TRUE(items->FieldByName("DESC").AsBoolean());
    EXPECT_THROW(items->FieldByName("DESC").AsFloat(), EConvertError);
    EXPECT_EQ(items->FieldByName("CODE").DataType(), FieldType::String);
    EXPECT_EQ(items->FieldByName("CODE").Size(), 10);
    EXPECT_THROW(items->FieldByName("DESC").setAsString("x"), EDatabaseError); // not editing
}

// Holds answers as comparing Value() would, for values of the field's own
// type and of others, texts beyond Latin-1 and empty or never-set fields.
TEST_F(EditTest, HoldsAnswersAsComparingTheValue)
{
    items->Append();
    items->FieldByName("CODE").setAsString("D");
    items->FieldByName("DESC").setAsString(QStringLiteral("Cr\u00e8me br\u00fbl\u00e9e \u20ac"));
    items->FieldByName("PRICE").setAsFloat(2.5);
    // Negative zero equals 0.0 as a number although its bits differ, so a comparison of raw bytes
    // could disagree with comparing the values.
    items->FieldByName("BAL").setAsFloat(-0.0);
    items->FieldByName("QTY").setAsInteger(3);
    items->FieldByName("SOLD").setAsDate(QDate(2024, 3, 1));
    items->Post();
    // Many of these are near misses: another case, a trailing space, a text cut short, a null
    // against an empty string, and the next double above 2.5. Others hold an equal number in
    // another type, such as 3 and 3.0, or a number as text.
    const QVariant values[] = {QVariant(QStringLiteral("D")),
                               QVariant(QStringLiteral("d")),
                               QVariant(QStringLiteral("D ")),
                               QVariant(QStringLiteral("Cr\u00e8me br\u00fbl\u00e9e \u20ac")),
                               QVariant(QStringLiteral("Cr\u00e8me br\u00fbl\u00e9e")),
                               QVariant(QString()),
                               QVariant(QStringLiteral("")),
                               QVariant(2.5),
                               QVariant(2.5000000000000004),
                               QVariant(0.0),
                               QVariant(3.0),
                               QVariant(3),
                               QVariant(QDate(2024, 3, 1)),
                               QVariant(QStringLiteral("2.5")),
                               QVariant()};
    // CAT and AT were never set on this row, so they cover the null side. The expected answer is
    // computed from Value() for each of the 120 pairs, so the test demands agreement between the
    // two calls and not particular results.
    for (const char* name : {"CODE", "DESC", "CAT", "PRICE", "BAL", "QTY", "SOLD", "AT"}) {
        const TField& field = items->FieldByName(name);
        for (const QVariant& value : values)
            EXPECT_EQ(field.Holds(value), field.Value() == value)
                << name << " against " << qPrintable(value.toString());
    }
}

TEST_F(EditTest, CalculatedFieldFollowsEveryReadAndEdit)
{
    items->Close();
    // The field is added while the table is closed. The returned reference stays in use across
    // Open, moves and posts, and gives the value for whichever row is current.
    TField& total = items->AddCalcField("TotalBal", FieldType::Money);
    items->OnCalcFields = [](TtbTable& t) {
        t.FieldByName("TotalBal")
            .setAsFloat(t.FieldByName("PRICE").AsFloat() + t.FieldByName("BAL").AsFloat());
    };
    items->Open();
    // Row A has price 1 and no balance; the unset BAL reads as 0, so the sum is 1.
    EXPECT_EQ(total.AsFloat(), 1.0);
    items->Next();
    EXPECT_EQ(total.AsFloat(), 2.0);
    items->Edit();
    items->FieldByName("BAL").setAsFloat(10);
    // The sum follows the assignment at once, 2 + 10 = 12, without waiting for the post.
    EXPECT_EQ(total.AsFloat(), 12.0);
    items->Post();
    EXPECT_EQ(total.AsFloat(), 12.0);
    // The handler may set this field while it calculates, but the same setter called from outside
    // is refused.
    EXPECT_THROW(total.setAsFloat(1), EDatabaseError);
    EXPECT_TRUE(total.Calculated());
    // Eight stored fields plus the calculated one, which counts like the rest.
    EXPECT_EQ(items->FieldCount(), 9);
}

TEST_F(EditTest, ReadOnlyTableRefusesWrites)
{
    auto view = std::make_unique<TtbTable>();
    view->setTableName("ITEMS");
    // Set before Open, so the view is read-only from the start. Edit, Append and Delete each throw
    // at the call itself, before there is anything to post.
    view->setReadOnly(true);
    view->Open();
    EXPECT_THROW(view->Edit(), EDatabaseError);
    EXPECT_THROW(view->Append(), EDatabaseError);
    EXPECT_THROW(view->Delete(), EDatabaseError);
    EXPECT_EQ(view->RecordCount(), 3);
}

TEST_F(EditTest, RefreshSeesAnotherViewsPostAndDelete)
{
    ASSERT_TRUE(items->FindKey({"B"}));
    auto other = openTable("ITEMS", "0 - CODE");
    ASSERT_TRUE(other->FindKey({"B"}));
    other->Edit(); // two views of one process do not lock each other out
    items->Edit();
    items->Cancel();
    other->FieldByName("DESC").setAsString("by other");
    other->Post();
    // A view keeps showing the row as it read it; another view's post appears after Refresh.
    EXPECT_EQ(items->FieldByName("DESC").AsString(), "b");
    items->Refresh();
    EXPECT_EQ(items->FieldByName("DESC").AsString(), "by other");
    other->Delete();
    // The current row no longer exists, so Refresh lands on the next one in index order, C, as a
    // Delete through items itself would.
    items->Refresh();
    EXPECT_EQ(items->FieldByName("CODE").AsString(), "C");
}

TEST_F(EditTest, EditOfARowDeletedMeanwhileFails)
{
    ASSERT_TRUE(items->FindKey({"B"}));
    auto other = openTable("ITEMS", "0 - CODE");
    ASSERT_TRUE(other->FindKey({"B"}));
    other->Delete();
    // items still shows row B as it read it, so the loss is noticed when Edit goes to the stored
    // row. The failed call leaves the table browsing, with no edit to cancel.
    EXPECT_THROW(items->Edit(), EDatabaseError);
    EXPECT_EQ(items->State(), dsBrowse);
}

// Values another program stored that do not fit their field are reported by
// every reader, naming table, field and row, and never read as 0 or cut; the
// row stays readable otherwise, and writing a good value mends it.
TEST_F(EditTest, StoredValuesThatDoNotFitTheirFieldAreReported)
{
    // The server's column types refuse all but the dates and times.
    struct Case
    {
        const char* name;
        const char* field;
        // An SQL literal pasted into the UPDATE as it stands, so texts carry their own single
        // quotes and numbers have none.
        const char* stored;
        const char* says;
        // True where a server's column would accept the value too; the other cases are skipped
        // there because the UPDATE itself would fail.
        bool onServer;
    };
    const QList<Case> cases = {
        {"text in a float", "PRICE", "'abc'", "'abc' is not a number", false},
        {"text in money", "BAL", "'12,50'", "'12,50' is not a number", false},
        {"text in a small integer", "QTY", "'x'", "'x' is not a number", false},
        {"beyond a small integer", "QTY", "999999999", "999999999 is not a small integer", false},
        {"a fraction in a small integer", "QTY", "2.5", "2.5 is not a small integer", false},
        {"longer than its string", "CAT", "'999999999'", "longer than the field's 5 characters",
         false},
        {"not a date", "SOLD", "'garbage'", "'garbage' is not a date", true},
        {"not a time", "AT", "'25:99'", "'25:99' is not a time", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (store.onServer() && !c.onServer)
            continue;
        // Writes past the table component, whose own setters would convert or refuse the value.
        store.execSql(QStringLiteral("UPDATE \"ITEMS\" SET \"%1\" = %2 WHERE \"CODE\" = 'B'")
                          .arg(QLatin1String(c.field), QLatin1String(c.stored)));
        ASSERT_TRUE(items->FindKey({"B"}));
        TField& field = items->FieldByName(c.field);
        // Every reader must raise the error, including those whose type differs from the field's,
        // such as AsFloat on a date.
        for (const auto& read : std::vector<std::function<void()>>{
                 [&] { field.AsString(); }, [&] { field.AsFloat(); }, [&] { field.Value(); },
                 [&] { field.AsInteger(); }}) {
            try {
                read();
                ADD_FAILURE() << "no error";
            } catch (const EConvertError&) {
                // Caught ahead of EDatabaseError so that a conversion error counts as a failure:
                // it would blame the caller's request, when the stored value is at fault.
                ADD_FAILURE() << "a conversion error, not the stored value's";
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("ITEMS")));
                EXPECT_TRUE(e.Message().contains(QLatin1String(c.field)));
                // The row is identified by its index field and key value, so a user can find the
                // damaged record.
                EXPECT_TRUE(e.Message().contains(QStringLiteral("CODE 'B'")));
                EXPECT_TRUE(e.Message().contains(QLatin1String(c.says))) << qPrintable(e.Message());
            }
        }
        EXPECT_NO_THROW(items->FieldByName("DESC").AsString());
        items->Next();
        EXPECT_EQ(items->FieldByName("CODE").AsString(), "C");
        ASSERT_TRUE(items->FindKey({"B"}));
        items->Edit();
        // Posting a change to another field must neither fail on the bad value nor replace it, so
        // reading that field afterwards still throws.
        items->FieldByName("DESC").setAsString("posted around it");
        items->Post();
        EXPECT_THROW(field.AsString(), EDatabaseError) << "left as it was";
        items->Edit();
        // Clear replaces the value without having to read it, which is how the row is mended. It
        // also leaves B readable for the next case.
        field.Clear();
        items->Post();
        EXPECT_NO_THROW(field.AsString());
    }
}

} // namespace
