// Tests of the program's modal host: a form shown modally runs its own loop on
// Qt's events, closes only when it agrees, and a nested modal showing never
// closes the form beneath it.
#include "platform/vcl/button.h"
#include "platform/vcl/form.h"
#include "platform/vcl/modal_host.h"
#include "platform/vcl/qt_modal_host.h"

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
