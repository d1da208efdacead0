// Tests of the sale screen's shared services: the text and number helpers, the
// first line of a file, and the prompts as their callers see them through the
// scripted modal host.
#include "terminal/sale_services.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/vcl/button.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/label.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/page_control.h"
#include "terminal/twcomments.h"
#include "terminal/twmessageok.h"
#include "terminal/twmessageyesno.h"
#include "terminal/twtouchpad.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/gui/scripted_modal_host.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <random>
#include <vector>

using namespace tavro::test;

namespace {

// Table-driven tests pin down the exact text or number each helper returns, and the prompt tests
// then play the operator. For a prompt, an expectation is queued on ScriptedModalHost first; the
// prompt call shows its dialog, the queued function inspects the form and presses its buttons, and
// the call returns with the answer. The dialogs are shared globals, so PromptTest makes them
// afresh for each test and sets them back to null. TearDown's verify call closes each of its tests
// by checking the expectations.
TEST(CenterText, PadsOnTheLeftOnly)
{
    const QString forty(40, QLatin1Char('x'));
    // The expected pads fit width / 2 - length / 2 with each half rounded down separately: 20 - 1
    // = 19 for abc in 40, 2 - 1 = 1 for ab in 5, and 5 - 2 = 3 for abcde in 10. Halving the
    // difference once would give another pad for some of these.
    const struct
    {
        const char* name;
        QString text;
        int width;
        QString expected;
    } cases[] = {
        {"receipt title", QStringLiteral("abc"), 40, QString(19, QLatin1Char(' ')) + "abc"},
        {"exactly the width", forty, 40, forty},
        {"wider than the width", forty + "y", 40, forty + "y"},
        {"empty text", QString(), 40, QString(20, QLatin1Char(' '))},
        {"odd width", QStringLiteral("ab"), 5, QStringLiteral(" ab")},
        {"odd length", QStringLiteral("abcde"), 10, QStringLiteral("   abcde")},
        {"one short of the width", QString(39, QLatin1Char('x')), 40,
         QLatin1Char(' ') + QString(39, QLatin1Char('x'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CenterText(c.text, c.width), c.expected);
    }
}

TEST(FormatDecimals, FormatsInAFieldOfSevenThenTrims)
{
    // The field is a minimum width, so 1234567.89 keeps its ten characters and 1.50 loses its
    // padding in the trim. 2.5 gives 3, not the 2 of rounding to even, and 1.005, stored as a
    // double slightly below that value, still gives 1.01.
    const struct
    {
        const char* name;
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {"short value", 1.5, 2, "1.50"},
        {"wider than the field", 1234567.891, 2, "1234567.89"},
        {"negative", -3.14159, 3, "-3.142"},
        {"no decimals", 0.0, 0, "0"},
        {"half rounds away from zero", 2.5, 0, "3"},
        {"binary half cent", 1.005, 2, "1.01"},
        {"four decimals", 0.25, 4, "0.2500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatDecimals(c.value, c.decimals), QString::fromLatin1(c.expected));
    }
}

TEST(Round2, RoundsToCents)
{
    // The second step adds a cent when the rest is almost half a cent: 1.00499999995 formats as
    // 1.00, the rest times 10000 is 49.9999995, above the limit of 49.999999, and the result is
    // 1.01. The negative case goes by the formatted text.
    const struct
    {
        const char* name;
        double value;
        double expected;
    } cases[] = {
        {"binary value below the half", 2.675, 2.68},
        {"one and a half cents", 1.005, 1.01},
        {"just below the half, raised by the second step", 1.00499999995, 1.01},
        {"plain rounding down", 1.234, 1.23},
        {"plain rounding up", 1.236, 1.24},
        {"negative rounding", -2.346, -2.35},
        {"zero", 0.0, 0.0},
        {"already cents", 19.99, 19.99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(Round2(c.value), c.expected);
    }
}

// The arithmetic short cut gives the very double the decimal text gives, sign
// of a zero included, across amounts, near every half cent, and at the edges.
TEST(Round2, EqualsTheRoundingOfTheDecimalText)
{
    // The reference answer: format to two decimals, read back, then raise by a cent where the rest
    // nearly reaches half a cent. Negative values skip that raise, so their result is the
    // formatted one.
    const auto byText = [](double v) {
        double r = StrToFloat(Format(QStringLiteral("%.2f"), v));
        if (v >= 0 && (v - r) * 10000 > 49.999999)
            r += 0.01;
        return r;
    };
    std::vector<double> values{0.0, -0.0, 0.001, -0.001, 0.004999, -0.004999, 0.005, -0.005,
                               999999999.994, -999999999.996, 1e9, 1e12 + 0.125, -1e15};
    // The fixed seed repeats the run, so a failing value comes up again. Six values from each of
    // 20000 draws and the 13 above make 120013.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> amount(-5000.0, 5000.0);
    for (int i = 0; i < 20000; ++i) {
        const double v = amount(random);
        values.push_back(v);
        // For 12.34567 this is (1234 + 0.5) / 100 = 12.345, the half cent; the two nextafter calls
        // add the closest doubles on either side, where a rounding short cut is likeliest to
        // differ.
        const double half = (std::floor(v * 100) + 0.5) / 100;
        values.push_back(half);
        values.push_back(std::nextafter(half, 1e10));
        values.push_back(std::nextafter(half, -1e10));
        values.push_back(std::round(v * 100) / 100);
        values.push_back(std::round(v) * 1.15);
    }
    for (const double v : values) {
        const double expected = byText(v);
        const double got = Round2(v);
        // 0.0 == -0.0 is true, so the sign is compared separately. Seventeen digits are enough to
        // tell any two doubles apart in the message.
        ASSERT_TRUE(got == expected && std::signbit(got) == std::signbit(expected))
            << std::setprecision(17) << v << " gave " << got << ", the text " << expected;
    }
}

TEST(Round2, NegativeHalfCentKeepsTheFormattedRounding)
{
    // The expected value is computed rather than written out, because a negative half cent gets no
    // second step and depends on Format alone.
    const double formatted = StrToFloat(Format(QStringLiteral("%.2f"), -1.005));
    EXPECT_DOUBLE_EQ(Round2(-1.005), formatted);
}

TEST(TransTypeText, GivesTheReportTextOfEachCode)
{
    // The match is on the whole code and its case, so i, IN and a leading blank give an empty
    // text. Known codes are padded with blanks to seven characters, as in "Open   ", apart from
    // VOID, which keeps its four.
    const struct
    {
        const char* code;
        const char* text;
    } cases[] = {
        {"I", "Invoice"}, {"O", "Open   "}, {"D", "Deleted"}, {"R", "Return "}, {"V", "VOID"},
        {"S", "Order  "}, {"C", "Closed "}, {"P", "Pd. Out"}, {"A", "Payment"}, {"i", ""},
        {"IN", ""},       {"", ""},         {" I", ""},       {"X", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString text = TransTypeText(QString::fromLatin1(c.code));
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        if (!text.isEmpty()) {
            EXPECT_EQ(text.size(), text == QLatin1String("VOID") ? 4 : 7);
        }
    }
}

class ReadFirstLineTest : public ::testing::Test
{
protected:
    // WriteOnly empties an existing file, so repeated calls reuse one name. The QFile closes as it
    // goes out of scope, which puts the content on disk before the caller reads it.
    QString write(const QByteArray& content)
    {
        const QString name = m_dir.filePath(QStringLiteral("scale.txt"));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return name;
    }
    QTemporaryDir m_dir;
};

TEST_F(ReadFirstLineTest, ReturnsTheTrimmedFirstLine)
{
    EXPECT_EQ(ReadFirstLine(write("  12.34 lb  \r\nsecond line\r\n")), QStringLiteral("12.34 lb"));
    EXPECT_EQ(ReadFirstLine(write("0.50")), QStringLiteral("0.50"));
}

TEST_F(ReadFirstLineTest, MissingOrEmptyFileRaisesTheFileError)
{
    EXPECT_THROW(ReadFirstLine(m_dir.filePath(QStringLiteral("missing.txt"))), EInOutError);
    EXPECT_THROW(ReadFirstLine(write(QByteArray())), EInOutError);
}

// The prompts' dialogs, made as start-up makes them and dropped afterwards.
class PromptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wMessageOk = tavro::vcl::createForm<TwMessageOk>();
        wMessageYesNo = tavro::vcl::createForm<TwMessageYesNo>();
        wTouchpad = tavro::vcl::createForm<TwTouchpad>();
        wComments = tavro::vcl::createForm<TwComments>();
    }
    // verify runs while the dialogs still exist. The null pointers matter beyond this test:
    // MessageOkAtStartUp asserts that wMessageOk is null, whatever test ran before it.
    void TearDown() override
    {
        host.verify();
        for (TForm** form :
             {reinterpret_cast<TForm**>(&wMessageOk), reinterpret_cast<TForm**>(&wMessageYesNo),
              reinterpret_cast<TForm**>(&wTouchpad), reinterpret_cast<TForm**>(&wComments)}) {
            delete *form;
            *form = nullptr;
        }
    }
    ScriptedModalHost host;
};

TEST(MessageOkAtStartUp, ShowsAPlainMessageBeforeTheDialogsExist)
{
    ASSERT_EQ(wMessageOk, nullptr);
    ScriptedModalHost host;
    host.expectMessage(QStringLiteral("Cannot open the store database."));
    MessageOk(QStringLiteral("Cannot open the store database."), QStringLiteral("TavroPOS Error"));
    host.verify();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.shown()[0].kind, ShownDialog::Message);
    EXPECT_EQ(host.shown()[0].caption, QStringLiteral("TavroPOS Error"));
}

TEST_F(PromptTest, MessageOkShowsTheTextAndCaption)
{
    // Queued before the call because MessageOk does not return until its dialog is closed, and the
    // click here is what closes it.
    host.expectForm(QStringLiteral("TwMessageOk"),
                    [](TForm& f) { clickButton(f, QStringLiteral("dxButton11")); })
        .withCaption(QStringLiteral("Record Locked"))
        .withText(QStringLiteral("Sales Header record is locked. Click OK to try again."));
    MessageOk(QStringLiteral("Sales Header record is locked. Click OK to try again."),
              QStringLiteral("Record Locked"));
    EXPECT_EQ(host.shown().last().result, mrOk);
}

TEST_F(PromptTest, MessageYesNoReturnsSixOrSeven)
{
    for (const auto& [button, expected] : {std::pair{"bYes", mrYes}, std::pair{"bNo", mrNo}}) {
        SCOPED_TRACE(button);
        // The init capture copies button, since C++17 does not let a lambda capture a structured
        // binding by name.
        host.expectForm(QStringLiteral("TwMessageYesNo"),
                        [button = button](TForm& f) {
                            EXPECT_EQ(wMessageYesNo->bYes->Caption(), QStringLiteral("&Carry Out"));
                            EXPECT_EQ(wMessageYesNo->bNo->Caption(), QStringLiteral("&Dine In"));
                            clickButton(f, QString::fromLatin1(button));
                        })
            .withCaption(QStringLiteral("Order Type"))
            .withText(QStringLiteral("Is this order to go?"));
        EXPECT_EQ(MessageYesNo(QStringLiteral("Is this order to go?"), QStringLiteral("Order Type"),
                               QStringLiteral("&Carry Out"), QStringLiteral("&Dine In")),
                  expected);
    }
}

TEST_F(PromptTest, TouchpadPromptStartsOnTheNumberPadWithTheInitialText)
{
    // A previous showing left the keyboard page up.
    wTouchpad->PageControl1->setActivePageIndex(TwTouchpad::KeyboardPage);
    host.expectForm(QStringLiteral("TwTouchpad"),
                    [](TForm& f) {
                        auto& pad = static_cast<TwTouchpad&>(f);
                        EXPECT_EQ(pad.PageControl1->ActivePageIndex(), TwTouchpad::NumberPage);
                        EXPECT_EQ(pad.width(), 430);
                        EXPECT_EQ(pad.height(), 507);
                        EXPECT_EQ(pad.eValue->Text(), QStringLiteral("3"));
                        EXPECT_TRUE(pad.Numeric);
                        EXPECT_FALSE(pad.CanClose);
                        EXPECT_TRUE(pad.eValue->PasswordChar().isNull());
                        // Keyed digits are added to the initial text: 3 followed by 5 returns 35,
                        // and the stale content of value is replaced.
                        clickButton(f, QStringLiteral("bPad5"));
                        clickButton(f, QStringLiteral("bOK"));
                    })
        .withCaption(QStringLiteral("Enter the quantity for the item"));
    QString value = QStringLiteral("stale");
    TouchpadPrompt(QStringLiteral("Enter the quantity for the item"), true, QStringLiteral("3"),
                   value);
    EXPECT_EQ(value, QStringLiteral("35"));
}

TEST_F(PromptTest, TouchpadPromptCancelGivesAnEmptyValue)
{
    host.expectForm(QStringLiteral("TwTouchpad"), [](TForm& f) {
        clickButton(f, QStringLiteral("bPad7"));
        clickButton(f, QStringLiteral("bPadCancel"));
    });
    // The stale text shows that a cancel writes to value as well; the 7 already keyed is
    // discarded.
    QString value = QStringLiteral("stale");
    TouchpadPrompt(QStringLiteral("Enter the amount"), true, QString(), value);
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(host.shown().last().result, mrCancel);
}

TEST_F(PromptTest, TouchpadPromptForASecretEchoesPasswordCharacters)
{
    host.expectForm(QStringLiteral("TwTouchpad"), [](TForm& f) {
        auto& pad = static_cast<TwTouchpad&>(f);
        EXPECT_FALSE(pad.eValue->PasswordChar().isNull());
        EXPECT_EQ(pad.eValue->echoMode(), QLineEdit::Password);
        clickButton(f, QStringLiteral("bOK"));
    });
    // The queued showings are met in order. The second is an ordinary prompt on the same dialog,
    // so it fails if the password character of the first is left set.
    host.expectForm(QStringLiteral("TwTouchpad"), [](TForm& f) {
        EXPECT_TRUE(static_cast<TwTouchpad&>(f).eValue->PasswordChar().isNull());
        clickButton(f, QStringLiteral("bOK"));
    });
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the password"), false, QString(), value, true);
    TouchpadPrompt(QStringLiteral("Enter the quantity"), false, QString(), value);
}

TEST_F(PromptTest, CommentsPromptLimitsTheMemoAndReturnsItsText)
{
    // maxLen counts for a single line: 1 line of 30 limits the memo to 30, while 3 lines with the
    // same 30 get 999.
    const struct
    {
        const char* name;
        int lines;
        int maxLen;
        int expectedLimit;
    } cases[] = {
        {"one line", 1, 30, 30},
        {"several lines", 3, 30, 999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wComments->Memo1->setText(QStringLiteral("left over"));
        host.expectForm(QStringLiteral("TwComments"),
                        [&c](TForm& f) {
                            auto& comments = static_cast<TwComments&>(f);
                            EXPECT_TRUE(comments.Memo1->Text().isEmpty());
                            EXPECT_EQ(comments.Memo1->MaxLength(), c.expectedLimit);
                            EXPECT_EQ(comments.Label1->Caption(),
                                      QStringLiteral("Special instructions"));
                            clickButton(f, QStringLiteral("bKeyN"));
                            clickButton(f, QStringLiteral("bKeyO"));
                            clickButton(f, QStringLiteral("bEnter"));
                        })
            .withCaption(QStringLiteral("Kitchen"));
        EXPECT_EQ(CommentsPrompt(QStringLiteral("Special instructions"), QStringLiteral("Kitchen"),
                                 c.lines, c.maxLen),
                  QStringLiteral("NO"));
    }
}

TEST_F(PromptTest, CommentsPromptCancelGivesAnEmptyText)
{
    // Cancel discards the A already keyed, and the empty string is the caller's only sign of it.
    host.expectForm(QStringLiteral("TwComments"), [](TForm& f) {
        clickButton(f, QStringLiteral("bKeyA"));
        clickButton(f, QStringLiteral("bCancel"));
    });
    EXPECT_TRUE(CommentsPrompt(QStringLiteral("Note"), QStringLiteral("Notes"), 1, 20).isEmpty());
}

} // namespace
