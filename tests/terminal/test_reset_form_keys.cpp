// Tests of the reset form's keys and layout through the real form on a fresh
// store: Enter walks the controls without pressing the button it lands on, and
// the status line stays along the bottom edge whatever the form's size.
#include "terminal/dialogs/krcsrset_form.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/button.h"
#include "platform/vcl/check_box.h"
#include "platform/vcl/date_edit.h"
#include "platform/vcl/label.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/terminal/terminal_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tavro::test;

namespace {

class ResetFormKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousDir = QDir::currentPath();
        m_fixture = std::make_unique<TerminalFixture>();
        QDir::setCurrent(m_fixture->store().tempPath(QString()));
        m_fixture->addRow("KRMNINFO",
                          {{"NAME", "Store"}, {"DEF_MERGE", "N"}, {"DEF_LONG_AR", "N"}});
        m_fixture->addRow("KRCSSTAT", {{"CODE", "ST1"}, {"DETL_HIST", "N"}, {"Z_HIST", "N"}});
        // A station that had its Z-out: a reset would go ahead without a question.
        m_fixture->addRow("KRCSZFIL", {{"STN", "ST1"}, {"RESET", "Y"}, {"RESET_NUM", 3}});
        m_fixture->writeIni(QStringLiteral("[Options]\nNumberofEndLines=0\n"));
        m_fixture->startTerminal();
        m_fixture->host().answerAlways(QStringLiteral("TwMessageOk"), mrOk);
    }
    void TearDown() override
    {
        QDir::setCurrent(m_previousDir);
        m_fixture.reset();
    }

    // Shows the reset form as the operator sees it and runs `script` on it.
    void onResetForm(std::function<void(TwKRCSRSET&)> script)
    {
        m_fixture->host().expectForm(QStringLiteral("TwKRCSRSET"), [&script](TForm& f) {
            auto& form = static_cast<TwKRCSRSET&>(f);
            form.show();
            QApplication::setActiveWindow(&form);
            script(form);
            if (form.ModalResult() == mrNone)
                clickButton(form, QStringLiteral("bNo"));
            form.hide();
        });
        Form1->ResetStations();
        m_fixture->host().verify();
    }

    int shiftRows() const
    {
        TtbTable zfil;
        zfil.setTableName(QStringLiteral("KRCSZFIL"));
        zfil.Open();
        return zfil.RecordCount();
    }

    std::unique_ptr<TerminalFixture> m_fixture;
    QString m_previousDir;
};

TEST_F(ResetFormKeys, EnterMovesToTheNextControlAndStartsNothing)
{
    onResetForm([](TwKRCSRSET& form) {
        form.cbDetail->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), form.cbDetail);
        // Through the check boxes and the date to the Reset button, which the
        // Enter that reaches it must not press.
        for (QWidget* next :
             QList<QWidget*>{form.cbSlsp, form.cbCat, form.cbWide, form.eDate, form.bYes}) {
            QWidget* from = QApplication::focusWidget();
            pressKey(from, VK_RETURN);
            EXPECT_EQ(QApplication::focusWidget(), next) << from->objectName().toStdString();
        }
        EXPECT_EQ(form.ModalResult(), mrNone);
        for (TCheckBox* box : {form.cbDetail, form.cbSlsp, form.cbCat, form.cbWide})
            EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    });
    EXPECT_EQ(shiftRows(), 1);
    EXPECT_FALSE(QFile::exists(QStringLiteral("newresetn.txt")));
}

TEST_F(ResetFormKeys, EnterOnTheFocusedResetButtonRunsTheReset)
{
    onResetForm([](TwKRCSRSET& form) {
        form.bYes->setFocus();
        pressKey(form.bYes, VK_RETURN);
        EXPECT_NE(form.ModalResult(), mrNone);
    });
    EXPECT_EQ(shiftRows(), 0);
    EXPECT_TRUE(QFile::exists(QStringLiteral("newresetn.txt")));
}

TEST_F(ResetFormKeys, StatusLineStaysAlongTheBottom)
{
    onResetForm([](TwKRCSRSET& form) {
        const auto expectAtBottom = [&form](const char* when) {
            SCOPED_TRACE(when);
            const QRect status = form.lStatus->geometry();
            EXPECT_EQ(status.bottom(), form.rect().bottom());
            EXPECT_EQ(status.left(), 0);
            EXPECT_EQ(status.width(), form.width());
            EXPECT_GT(status.top(), form.bYes->geometry().bottom());
            EXPECT_GE(status.height(), form.lStatus->heightForWidth(status.width()));
        };
        expectAtBottom("as designed");
        form.resize(640, 420);
        expectAtBottom("larger");
        form.resize(380, 240);
        expectAtBottom("smaller");
        form.lStatus->setCaption(
            QStringLiteral("Transfering header file for transaction# 123456 to history. - "
                           "STATION-ONE and a good deal more text than one line holds"));
        expectAtBottom("a long status text");
    });
}

} // namespace
