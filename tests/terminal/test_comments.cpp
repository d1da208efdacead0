// Tests of comment lines and category messages: the refusals, the lines written
// to the sale and the receipt, and the message of a flagged category, through the
// real sale screen on a fresh store.
#include "platform/vcl/edit.h"
#include "platform/vcl/memo.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/sale_fixture.h"

namespace {

using saletest::SaleTest;

// The tests call AddComment or CategoryMessage on the sale screen and compare what reached the
// store, the receipt and the message transcript. startAccepted serves those that need an operator
// and a station; the others call start and set up their own state. The transcript is cleared just
// before the call under test wherever it is compared, so that it holds only that call's messages.
// commentLines reads KRCSBODY through a table of its own, so it sees what was stored and not what
// the screen holds.
class CommentTest : public SaleTest
{
protected:
    // The operator and the station are accepted only after start has brought up the screen. The
    // ASSERT macros return without a value, so this helper has to stay void.
    void startAccepted(const QString& ini = QString())
    {
        start(ini);
        ASSERT_TRUE(Form1->ValidOperator(QStringLiteral("11")));
        ASSERT_TRUE(Form1->ValidStation(QStringLiteral("S1")));
        fixture.host().clearRecord();
    }
    // (BD_REF, BD_DESC) of the comment lines of the running sale.
    QList<QPair<double, QString>> commentLines()
    {
        QList<QPair<double, QString>> out;
        TtbTable body;
        body.setTableName(QStringLiteral("KRCSBODY"));
        // The index puts the lines in the order of their numbers, which the comparisons depend on.
        // There is no filter on the sale, so a test with two sales would get the comments of both.
        body.setIndexFieldNames(QStringLiteral("BD_TRAN;BD_REF"));
        body.Open();
        for (body.First(); !body.Eof(); body.Next()) {
            if (body.FieldByName(QStringLiteral("BD_TYPE")).AsString() == QLatin1String("C"))
                out.append({body.FieldByName(QStringLiteral("BD_REF")).AsFloat(),
                            body.FieldByName(QStringLiteral("BD_DESC")).AsString().trimmed()});
        }
        return out;
    }
};

TEST_F(CommentTest, ThreeLinesGiveThreeCommentLinesFiveApart)
{
    startAccepted();
    Form1->AddComment(QStringLiteral("First\nSecond\nThird"));
    // Line numbers rise in steps of five, so three lines take 5, 10 and 15.
    EXPECT_EQ(commentLines(),
              (QList<QPair<double, QString>>{{5, "First"}, {10, "Second"}, {15, "Third"}}));
    const QStringList lines = receipt();
    // With fewer than three lines the start position below would be negative, so the test stops
    // here.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{"First", "Second", "Third"}));
    // The comment started a cash sale.
    EXPECT_TRUE(Form1->Context().SaleStarted());
    EXPECT_EQ(dm->tbkrcshead->FieldByName(QStringLiteral("HD_CODE")).AsString().trimmed(),
              QStringLiteral("CASH"));
    // The header keeps the number of the last line written, 15 after three comments.
    EXPECT_DOUBLE_EQ(dm->tbkrcshead->FieldByName(QStringLiteral("HD_REF")).AsFloat(), 15);
}

TEST_F(CommentTest, ALongLineIsShownWholeAndStoredCutToThirty)
{
    startAccepted();
    // The text is Long followed by 36 x, 40 characters in all. The stored line keeps the first 30,
    // Long and 26 x, while the receipt shows all 40.
    const QString line = QString(40, QLatin1Char('x')).replace(0, 4, QStringLiteral("Long"));
    Form1->AddComment(line);
    // The next check takes the first element, which an empty list does not have.
    ASSERT_EQ(commentLines().size(), 1);
    EXPECT_EQ(commentLines().first().second, line.left(30));
    EXPECT_EQ(receipt().last(), line);
}

TEST_F(CommentTest, AnEmptyOrCancelledPromptAddsNothing)
{
    startAccepted();
    // An empty text asks; cancelling answers nothing, so no sale is started.
    fixture.host().expectForm(QStringLiteral("TwComments"), mrCancel);
    Form1->AddComment(QString());
    fixture.host().verify();
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_TRUE(commentLines().isEmpty());
}

TEST_F(CommentTest, WithoutOperatorOrStationNothingIsAdded)
{
    start();
    struct Case
    {
        // Each case lacks just one of the two, so its message shows which check refused. A station
        // of three spaces counts as none.
        bool operatorValid;
        QString station;
        QString message;
    } cases[] = {
        {false, "S1", "You can not add an item because there is no operator logged in."},
        {true, "   ", "You can not add an item because there is no station logged in."},
    };
    // Both cases run on the same screen, so each pass sets the operator and the station anew.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        if (c.operatorValid)
            tavro::test::acceptOperator("OP1");
        else
            Form1->Context().clearOperator();
        Form1->eStat->setText(c.station);
        fixture.host().clearRecord();
        Form1->AddComment(QStringLiteral("Note"));
        // The whole transcript is compared, so a second message would fail the case too.
        EXPECT_EQ(fixture.host().transcript(), QStringList{"TavroPOS Message: " + c.message});
        EXPECT_FALSE(Form1->Context().SaleStarted());
    }
    EXPECT_TRUE(commentLines().isEmpty());
}

TEST_F(CommentTest, AFlaggedCategoryShowsItsMessageForEveryItem)
{
    // BEV is flagged and SNK is not, though both have a text. NONE, used below, has no row at all.
    fixture.addRow("KRINCATS", {{"CODE", "BEV"}, {"ID", "Y"}, {"QUESTIONA", "Check the age"}});
    fixture.addRow("KRINCATS", {{"CODE", "SNK"}, {"ID", "N"}, {"QUESTIONA", "Never shown"}});
    struct Case
    {
        QString ini;
        QString category;
        bool shows;
    } cases[] = {{"[Options]\nCatMessages=1\n", "BEV", true},
                 {"[Options]\nCatMessages=1\n", "SNK", false},
                 {"[Options]\nCatMessages=1\n", "NONE", false},
                 {"[Options]\nCatMessages=0\n", "BEV", false}};
    // The screen is started once, with the option on; the later cases change the setting while it
    // runs.
    start(cases[0].ini);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category.toStdString());
        // The case's ini text is only searched for =1 here, so CatMessages=0 turns the option off.
        tavro::test::changeSettings(
            [&c](auto& s) { s.CatMessages = c.ini.contains(QLatin1String("=1")); });
        fixture.host().clearRecord();
        // The result is true in all four cases, with or without a message, so only the transcript
        // tells them apart.
        EXPECT_TRUE(Form1->CategoryMessage(c.category));
        EXPECT_EQ(fixture.host().transcript(),
                  c.shows ? QStringList{"TavroPOS Message: Check the age"} : QStringList());
    }
}

} // namespace
