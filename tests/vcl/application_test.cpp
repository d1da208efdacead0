// Tests of the application object's exception report, the event guard and the
// ready-made dialogs as the scripted host records and answers them.
#include "platform/rtl/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/guard.h"
#include "tests/support/gui/scripted_modal_host.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tavro::test;

namespace {

struct ApplicationFixture : ::testing::Test
{
    ScriptedModalHost host;
    ApplicationFixture() { Application->setTitle(QStringLiteral("Tillbrook")); }
    ~ApplicationFixture() override { Application->OnException = nullptr; }
};

} // namespace

TEST(ExceptionReport, AddsAPeriodUnlessTheTextEndsInPunctuation)
{
    const struct
    {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Boom", "Boom."},     {"Done.", "Done."}, {"Stop!", "Stop!"},
        {"Why?", "Why?."},     {"", ""},           {"table (KRCSHEAD)", "table (KRCSHEAD)"},
        {"code 7", "code 7."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(exceptionReportText(Exception(QString::fromLatin1(c.message))),
                  QString::fromLatin1(c.shown));
    }
}

TEST_F(ApplicationFixture, TheGuardReportsEveryKindOfExceptionAndLetsNoneEscape)
{
    const struct
    {
        const char* name;
        std::function<void()> body;
        const char* text;
    } cases[] = {
        {"system exception",
         [] { throw EConvertError(QStringLiteral("'x' is not a valid integer value")); },
         "'x' is not a valid integer value."},
        {"standard exception", [] { throw std::runtime_error("disk full"); }, "disk full."},
        {"anything else", [] { throw 42; }, "Unknown exception."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.clearRecord();
        bool ok = true;
        EXPECT_NO_THROW(ok = tavro::vcl::guarded(c.body));
        EXPECT_FALSE(ok);
        ASSERT_EQ(host.shown().size(), 1);
        EXPECT_EQ(host.shown()[0].caption, QStringLiteral("Tillbrook"));
        EXPECT_EQ(host.shown()[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(host.shown()[0].buttons, TMsgDlgButtons(mbOK));
    }
}

TEST_F(ApplicationFixture, TheGuardRunsTheBodyAndReportsNothingWhenItSucceeds)
{
    bool ran = false;
    EXPECT_TRUE(tavro::vcl::guarded([&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(ApplicationFixture, OnExceptionReplacesTheReportAndAFailingOneFallsBack)
{
    QStringList handled;
    Application->OnException
        = [&](const std::exception& e) { handled << QString::fromUtf8(e.what()); };
    tavro::vcl::guarded([] { throw Exception(QStringLiteral("quiet")); });
    EXPECT_EQ(handled, QStringList{"quiet"});
    EXPECT_TRUE(host.shown().isEmpty());

    Application->OnException
        = [](const std::exception&) { throw Exception(QStringLiteral("worse")); };
    tavro::vcl::guarded([] { throw Exception(QStringLiteral("bad")); });
    EXPECT_EQ(host.messageTexts(), QStringList{"worse."});
}

TEST_F(ApplicationFixture, MessageDlgIsCaptionedByItsType)
{
    const struct
    {
        TMsgDlgType type;
        const char* caption;
    } cases[] = {{mtWarning, "Warning"},
                 {mtError, "Error"},
                 {mtInformation, "Information"},
                 {mtConfirmation, "Confirm"},
                 {mtCustom, "Tillbrook"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        host.clearRecord();
        MessageDlg(QStringLiteral("text"), c.type, mbOK);
        ASSERT_EQ(host.shown().size(), 1);
        EXPECT_EQ(host.shown()[0].caption, QString::fromLatin1(c.caption));
    }
}

TEST_F(ApplicationFixture, UnscriptedMessagesGetTheFirstButtonOrTheConfiguredAnswer)
{
    const struct
    {
        const char* name;
        TMsgDlgButtons buttons;
        int configured;
        int answer;
    } cases[] = {
        {"yes/no", mbYesNo, mrNone, mrYes},
        {"ok/cancel", mbOKCancel, mrNone, mrOk},
        {"abort/retry/ignore", mbAbortRetryIgnore, mrNone, mrAbort},
        {"no buttons", 0, mrNone, mrOk},
        {"configured No", mbYesNo, mrNo, mrNo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.setDefaultMessageAnswer(c.configured);
        EXPECT_EQ(MessageDlg(QStringLiteral("Save Changes?"), mtConfirmation, c.buttons), c.answer);
    }
}

TEST_F(ApplicationFixture, ScriptedMessagesAreAnsweredInOrderAndAllAreRecorded)
{
    host.expectMessage(QStringLiteral("Are you sure that you want to delete this record?"), mrNo);
    host.expectMessage(QString(), mrYes).withCaption(QStringLiteral("Confirm"));
    EXPECT_EQ(MessageDlg(QStringLiteral("Are you sure that you want to delete this record?"),
                         mtConfirmation, mbYesNo),
              mrNo);
    ShowMessage(QStringLiteral("Error creating message form."));
    EXPECT_EQ(MessageDlg(QStringLiteral("Save Changes?"), mtConfirmation, mbYesNo), mrYes);
    EXPECT_EQ(host.transcript(),
              (QStringList{"Confirm: Are you sure that you want to delete this record?",
                           "Tillbrook: Error creating message form.", "Confirm: Save Changes?"}));
}

TEST_F(ApplicationFixture, StrictMessagesMakeAnUnscriptedBoxAFailure)
{
    QStringList failures;
    host.setReporter([&](const QString& f) { failures << f; });
    host.setStrictMessages(true);
    MessageDlg(QStringLiteral("Unexpected"), mtWarning, mbOKCancel);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("Unexpected")));
    EXPECT_EQ(host.shown()[0].result, mrCancel);
}

TEST_F(ApplicationFixture, AnExpectedDialogThatNeverShowsIsReported)
{
    QStringList failures;
    host.setReporter([&](const QString& f) { failures << f; });
    host.expectMessage(QStringLiteral("You must enter a number."));
    host.verify();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("You must enter a number.")));
    EXPECT_TRUE(host.allShown());
}

TEST_F(ApplicationFixture, InputQueryTakesTheScriptedValueOrIsCancelled)
{
    host.expectInput(QStringLiteral("Amount:"), QStringLiteral("12.50"));
    host.expectInput(QStringLiteral("Amount:"), QString(), false);
    QString value = QStringLiteral("old");
    EXPECT_TRUE(InputQuery(QStringLiteral("Tip"), QStringLiteral("Amount:"), value));
    EXPECT_EQ(value, QStringLiteral("12.50"));
    EXPECT_FALSE(InputQuery(QStringLiteral("Tip"), QStringLiteral("Amount:"), value));
    EXPECT_EQ(value, QStringLiteral("12.50"));
    // Unscripted: cancelled, value untouched.
    EXPECT_FALSE(InputQuery(QStringLiteral("Tip"), QStringLiteral("Other:"), value));
    EXPECT_EQ(value, QStringLiteral("12.50"));
}

TEST_F(ApplicationFixture, TheHostComesBackWhenTheScriptedOneEnds)
{
    tavro::vcl::ModalHost* outer = &tavro::vcl::modalHost();
    {
        ScriptedModalHost inner;
        EXPECT_EQ(&tavro::vcl::modalHost(), &inner);
        ShowMessage(QStringLiteral("inner"));
    }
    EXPECT_EQ(&tavro::vcl::modalHost(), outer);
    EXPECT_TRUE(host.shown().isEmpty());
}
