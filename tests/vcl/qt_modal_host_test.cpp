// Tests of the program's modal host: a form shown modally runs its own loop on
// Qt's events, closes only when it agrees, and a nested modal showing never
// closes the form beneath it.
#include "platform/vcl/button.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/form.h"
#include "platform/vcl/modal_host.h"
#include "platform/vcl/qt_modal_host.h"
#include "tests/support/gui/gui_actions.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

class TwLoop : public TForm
{
public:
    TwLoop()
    {
        bOK = new TButton(this, QStringLiteral("bOK"), QStringLiteral("&OK"));
        bOK->setModalResult(mrOk);
        bCancel = new TButton(this, QStringLiteral("bCancel"), QStringLiteral("&Cancel"));
        bCancel->setModalResult(mrCancel);
        // A test that goes wrong ends instead of hanging.
        QTimer::singleShot(5000, this, [this] { setModalResult(mrAbort); });
    }
    TButton* bOK;
    TButton* bCancel;
    int refusals = 0;
    QStringList* log = nullptr;

protected:
    bool CanCloseForm() override
    {
        if (log)
            *log << QStringLiteral("query %1").arg(objectName());
        if (refusals > 0) {
            --refusals;
            return false;
        }
        return true;
    }
};

// A box and three buttons, none Default unless a test makes one so; the form
// previews keys and notes each Enter it sees.
class TwEnter : public TForm
{
public:
    TwEnter()
    {
        setObjectName(QStringLiteral("TwEnter"));
        eValue = new TEdit(this, QStringLiteral("eValue"));
        eValue->setBounds(8, 8, 200, 30);
        for (auto [button, name, result] : {std::tuple{&bOK, "bOK", mrOk},
                                            {&bYes, "bYes", mrYes},
                                            {&bCancel, "bCancel", mrCancel}}) {
            *button = new TButton(this, QString::fromLatin1(name), QString::fromLatin1(name));
            (*button)->setModalResult(result);
        }
        bYes->move(0, 50);
        bCancel->move(0, 100);
        bCancel->setCancel(true);
        setKeyPreview(true);
        OnKeyPress = [this](QChar& key) {
            if (key == QChar(13))
                ++entersSeen;
        };
        QTimer::singleShot(5000, this, [this] { setModalResult(mrAbort); });
    }
    TEdit* eValue;
    TButton* bOK;
    TButton* bYes;
    TButton* bCancel;
    int entersSeen = 0;
};

struct RealHost : ::testing::Test
{
    // The real-dialog host, whatever another test installed.
    tavro::vcl::QtModalHost qtHost;
    tavro::vcl::ModalHost* previous = tavro::vcl::setModalHost(&qtHost);
    ~RealHost() override { tavro::vcl::setModalHost(previous); }
};

} // namespace

TEST_F(RealHost, TheFormsLoopEndsWithTheResultItAgreedTo)
{
    TwLoop form;
    form.refusals = 1;
    QTimer::singleShot(0, &form, [&] { form.bOK->click(); });
    QTimer::singleShot(20, &form, [&] { form.bCancel->click(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(form.refusals, 0);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(RealHost, ANestedModalFormDoesNotCloseTheOneBeneathIt)
{
    QStringList log;
    TwLoop outer;
    outer.setObjectName(QStringLiteral("outer"));
    outer.log = &log;
    TwLoop inner;
    inner.setObjectName(QStringLiteral("inner"));
    inner.log = &log;
    outer.bOK->OnClick = [&] {
        // The outer result is set before this handler runs; its close waits.
        QTimer::singleShot(10, &inner, [&] { inner.bCancel->click(); });
        log << QStringLiteral("inner %1").arg(inner.ShowModal());
    };
    QTimer::singleShot(0, &outer, [&] { outer.bOK->click(); });
    EXPECT_EQ(outer.ShowModal(), mrOk);
    EXPECT_EQ(log, (QStringList{"query inner", "inner 2", "query outer"}));
}

TEST_F(RealHost, EnterPressesTheFocusedButtonOrTheDefaultOneOnly)
{
    const struct
    {
        const char* name;
        const char* defaultButton; // "" for none
        const char* focusedBefore; // a control that had the focus first, or ""
        const char* focus;         // the control Enter is typed into
        int result;                // mrNone: no button pressed
    } cases[] = {
        {"no Default: Enter in the box is the form's", "", "", "eValue", mrNone},
        {"a button that had the focus does not keep Enter", "", "bOK", "eValue", mrNone},
        {"Default takes Enter from the box", "bYes", "", "eValue", mrYes},
        {"a focused button takes Enter", "bOK", "", "bYes", mrYes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwEnter form;
        if (*c.defaultButton)
            form.findChild<TButton*>(QString::fromLatin1(c.defaultButton))->setDefault(true);
        int after = -1;
        QTimer::singleShot(0, &form, [&] {
            if (*c.focusedBefore)
                form.findChild<QWidget*>(QString::fromLatin1(c.focusedBefore))->setFocus();
            QWidget* focus = form.findChild<QWidget*>(QString::fromLatin1(c.focus));
            focus->setFocus();
            tavro::test::pressKey(form.focusWidget(), VK_RETURN);
            after = form.ModalResult();
            if (after == mrNone)
                tavro::test::pressKey(form.focusWidget(), VK_ESCAPE);
        });
        form.ShowModal();
        EXPECT_EQ(after, c.result);
        EXPECT_EQ(form.entersSeen, c.result == mrNone ? 1 : 0);
    }
}

TEST_F(RealHost, AnEnterThatMovesTheFocusOntoAButtonDoesNotPressIt)
{
    // As a form whose Enter moves on to the next control: the last box's Enter
    // lands on the first button, and only the next Enter presses it.
    TwEnter form;
    form.OnKeyDown = [&form](int& key, TShiftState) {
        if (key == VK_RETURN)
            form.SelectNext();
    };
    QList<int> results;
    QString landedOn;
    QTimer::singleShot(0, &form, [&] {
        form.eValue->setFocus();
        tavro::test::pressKey(form.focusWidget(), VK_RETURN);
        results << form.ModalResult();
        landedOn = form.focusWidget()->objectName();
        tavro::test::pressKey(form.focusWidget(), VK_RETURN);
        results << form.ModalResult();
    });
    form.ShowModal();
    EXPECT_EQ(landedOn, QStringLiteral("bOK"));
    EXPECT_EQ(results, (QList<int>{mrNone, mrOk}));
}
