// Tests of TForm: modal showing through the scripted host, modal results set by
// buttons, close refusals, the guarded OnCreate, key preview and accelerators.
#include "platform/rtl/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/form.h"
#include "platform/vcl/label.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/timer.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/gui/scripted_modal_host.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tavro::test;

namespace {

class TwSample : public TForm
{
public:
    TwSample()
    {
        setCaption(QStringLiteral("Sample"));
        Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("Hello"));
        eValue = new TEdit(this, QStringLiteral("eValue"));
        bOK = new TButton(this, QStringLiteral("bOK"), QStringLiteral("&OK"));
        bOK->setModalResult(mrOk);
        bCancel = new TButton(this, QStringLiteral("bCancel"), QStringLiteral("&Cancel"));
        bCancel->setModalResult(mrCancel);
        bCancel->setCancel(true);
        bYes = new TButton(this, QStringLiteral("bYes"), QStringLiteral("&Yes"));
        bYes->setModalResult(mrYes);
        bNo = new TButton(this, QStringLiteral("bNo"), QStringLiteral("&No"));
        bNo->setModalResult(mrNo);
        bPlain = new TButton(this, QStringLiteral("bPlain"), QStringLiteral("Plain && simple"));
        bPlain->OnClick = [this] { events << QStringLiteral("plain"); };
    }

    TLabel* Label1;
    TEdit* eValue;
    TButton* bOK;
    TButton* bCancel;
    TButton* bYes;
    TButton* bNo;
    TButton* bPlain;

    QString expected; // non-empty: OK needs eValue to hold this text
    QStringList events;
    TCloseAction closeAction = caHide;

protected:
    bool CanCloseForm() override
    {
        events << QStringLiteral("query");
        if (ModalResult() == mrOk && !expected.isEmpty() && eValue->Text() != expected) {
            MessageDlg(QStringLiteral("Wrong value."), mtError, mbOK);
            return false;
        }
        return true;
    }
    void FormClose(TCloseAction& Action) override { Action = closeAction; }
};

class TwFailingCreate : public TForm
{
public:
    bool afterThrow = false;

protected:
    void FormCreate() override
    {
        throw Exception(QStringLiteral("Boom"));
        afterThrow = true;
    }
};

class TwBrokenConstructor : public TForm
{
public:
    TwBrokenConstructor() { throw Exception(QStringLiteral("cannot build")); }
};

struct FormFixture : ::testing::Test
{
    ScriptedModalHost host;
    std::unique_ptr<TwSample> form = std::make_unique<TwSample>();
};

} // namespace

TEST_F(FormFixture, ShowModalReturnsTheModalResultOfTheButtonClicked)
{
    const struct
    {
        const char* button;
        int result;
    } cases[] = {{"bOK", mrOk}, {"bCancel", mrCancel}, {"bYes", 6}, {"bNo", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        host.expectForm(QStringLiteral("TwSample"),
                        [&](TForm& f) { clickButton(f, QString::fromLatin1(c.button)); });
        EXPECT_EQ(form->ShowModal(), c.result);
        EXPECT_EQ(form->ModalResult(), c.result);
        EXPECT_FALSE(form->Modal());
    }
}

TEST_F(FormFixture, AButtonWithoutModalResultLeavesTheFormOpen)
{
    host.expectForm(QStringLiteral("TwSample"), [&](TForm& f) {
        clickButton(f, QStringLiteral("bPlain"));
        EXPECT_FALSE(form->ModalCloseAccepted());
        EXPECT_EQ(form->ModalResult(), mrNone);
        clickButton(f, QStringLiteral("bOK"));
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->events, (QStringList{"plain", "query"}));
}

TEST_F(FormFixture, TheCloseQueryRunsAfterTheClickHandler)
{
    form->bOK->OnClick = [this] { form->events << QStringLiteral("click"); };
    host.expectForm(QStringLiteral("TwSample"),
                    [](TForm& f) { clickButton(f, QStringLiteral("bOK")); });
    form->ShowModal();
    EXPECT_EQ(form->events, (QStringList{"click", "query"}));
}

TEST_F(FormFixture, ARefusedCloseKeepsTheFormOpenUntilItAgrees)
{
    form->expected = QStringLiteral("1234");
    host.expectForm(QStringLiteral("TwSample"), [](TForm& f) {
        setText(f, QStringLiteral("eValue"), QStringLiteral("99"));
        clickButton(f, QStringLiteral("bOK"));
        setText(f, QStringLiteral("eValue"), QStringLiteral("1234"));
        clickButton(f, QStringLiteral("bOK"));
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(host.messageTexts(), QStringList{"Wrong value."});
    EXPECT_EQ(form->events.count(QStringLiteral("query")), 2);
}

TEST_F(FormFixture, FormCloseWithCaNoneRefusesAModalClose)
{
    form->closeAction = caNone;
    QStringList failures;
    host.setReporter([&](const QString& f) { failures << f; });
    host.expectForm(QStringLiteral("TwSample"),
                    [](TForm& f) { clickButton(f, QStringLiteral("bOK")); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("left TwSample \"Sample\" open")));
}

TEST_F(FormFixture, ANonModalFormHidesOnCloseOnlyWhenItAgrees)
{
    form->Show();
    form->closeAction = caNone;
    form->Close();
    EXPECT_TRUE(form->isVisible());
    form->closeAction = caHide;
    form->Close();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormFixture, EscapeClicksTheCancelButton)
{
    host.expectForm(QStringLiteral("TwSample"), [](TForm& f) { pressKey(&f, VK_ESCAPE); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST_F(FormFixture, EscapeDoesNothingWithoutACancelButton)
{
    form->bCancel->setCancel(false);
    host.expectForm(QStringLiteral("TwSample"), [&](TForm& f) {
        pressKey(&f, VK_ESCAPE);
        EXPECT_EQ(form->ModalResult(), mrNone);
        clickButton(f, QStringLiteral("bNo"));
    });
    EXPECT_EQ(form->ShowModal(), mrNo);
}

TEST_F(FormFixture, AnUnscriptedFormFailsWithItsClassAndCaptionAndIsCancelled)
{
    QStringList failures;
    host.setReporter([&](const QString& f) { failures << f; });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("TwSample")));
    EXPECT_TRUE(failures[0].contains(QStringLiteral("\"Sample\"")));
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.shown()[0].result, mrCancel);
}

TEST_F(FormFixture, AFormIsMatchedByObjectNameAndCaptionToo)
{
    form->setObjectName(QStringLiteral("wSample"));
    host.expectForm(QStringLiteral("wSample"), mrYes).withCaption(QStringLiteral("Sample"));
    EXPECT_EQ(form->ShowModal(), mrYes);
    EXPECT_EQ(host.shown()[0].text, QStringLiteral("Hello"));
}

TEST(FormCreate, AnExceptionInFormCreateIsReportedAndTheFormStillExists)
{
    ScriptedModalHost host;
    Application->setTitle(QStringLiteral("Tillbrook"));
    TwFailingCreate* created = nullptr;
    Application->CreateForm(created);
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(created->afterThrow);
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.shown()[0].caption, QStringLiteral("Tillbrook"));
    EXPECT_EQ(host.shown()[0].text, QStringLiteral("Boom."));
    Application->DestroyForms();
}

TEST(FormCreate, AThrowingConstructorIsACreationFailureForTheCaller)
{
    ScriptedModalHost host;
    TwBrokenConstructor* created = nullptr;
    EXPECT_THROW(Application->CreateForm(created), Exception);
    EXPECT_EQ(created, nullptr);
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST(FormCreate, TheFirstFormCreatedIsTheMainForm)
{
    ScriptedModalHost host;
    TwSample* first = nullptr;
    TwSample* second = nullptr;
    Application->CreateForm(first);
    Application->CreateForm(second);
    EXPECT_EQ(Application->MainForm(), first);
    EXPECT_FALSE(first->isVisible()); // created hidden
    Application->DestroyForms();
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(FormFixture, FindComponentFindsControlsAndComponentsByName)
{
    auto* timer = new TTimer(form.get(), QStringLiteral("Timer2"));
    EXPECT_EQ(form->FindComponent(QStringLiteral("bOK")), form->bOK);
    EXPECT_EQ(form->FindComponent<TTimer>(QStringLiteral("Timer2")), timer);
    EXPECT_EQ(form->FindComponent<TButton>(QStringLiteral("Label1")), nullptr);
    EXPECT_EQ(form->FindComponent(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(form->FindComponent(QString()), nullptr);
}

TEST_F(FormFixture, AScreenCentredFormKeepsItsClientSizeInTheMiddleOfTheScreen)
{
    form->setClientSize(632, 188);
    form->setPosition(poScreenCenter);
    host.expectForm(QStringLiteral("TwSample"), mrOk);
    form->ShowModal();
    EXPECT_EQ(form->width(), 632);
    EXPECT_EQ(form->height(), 188);
    EXPECT_EQ(form->x(), Screen->Width() / 2 - 316);
    EXPECT_EQ(form->y(), Screen->Height() / 2 - 94);
}

TEST_F(FormFixture, ShowModalOfAFormAlreadyShowingIsRefused)
{
    form->Show();
    EXPECT_THROW(form->ShowModal(), Exception);
}

namespace {

struct KeyFixture : FormFixture
{
    QList<QPair<int, unsigned>> seen;
    QList<int> reachedEdit;

    KeyFixture()
    {
        form->setKeyPreview(true);
        form->OnKeyDown = [this](int& key, TShiftState shift) {
            seen.append({key, shift.flags()});
            if (key >= VK_F1 && key <= VK_F12 && shift.Empty())
                key = 0;
        };
        form->eValue->OnKeyDown = [this](int& key, TShiftState) { reachedEdit.append(key); };
        form->eValue->setFocus();
    }
};

} // namespace

TEST_F(KeyFixture, ThePreviewSeesKeysFirstAndCanSwallowThem)
{
    const struct
    {
        const char* name;
        int vk;
        unsigned shift;
        bool reachesEdit;
    } cases[] = {
        {"plain F10 swallowed", VK_F10, 0, false},
        {"Alt+F3 passed on", VK_F3, ssAlt, true},
        {"Shift+F2 passed on", VK_F2, ssShift, true},
        {"Ctrl+Alt+F4 passed on", VK_F4, ssCtrl | ssAlt, true},
        {"Return passed on", VK_RETURN, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        reachedEdit.clear();
        pressKey(form->eValue, c.vk, TShiftState(c.shift));
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0].first, c.vk);
        EXPECT_EQ(seen[0].second, c.shift);
        EXPECT_EQ(reachedEdit, c.reachesEdit ? QList<int>{c.vk} : QList<int>{});
    }
}

TEST_F(KeyFixture, WithoutKeyPreviewTheFormSeesNoKeys)
{
    form->setKeyPreview(false);
    pressKey(form->eValue, VK_F10);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(reachedEdit, QList<int>{VK_F10});
}

TEST_F(KeyFixture, AnExceptionInTheKeyHandlerIsReported)
{
    form->OnKeyDown = [](int&, TShiftState) { throw Exception(QStringLiteral("key failed")); };
    pressKey(form->eValue, VK_F5);
    EXPECT_EQ(host.messageTexts(), QStringList{"key failed."});
}

TEST_F(FormFixture, AcceleratorsClickTheirButtons)
{
    const struct
    {
        const char* name;
        const char* focus; // control holding the focus
        int vk;
        unsigned shift;
        const char* disabled; // button disabled first, or ""
        int result;           // modal result after the key; mrNone: no click
    } cases[] = {
        {"Alt+letter from an edit", "eValue", 'Y', ssAlt, "", mrYes},
        {"letter from a button", "bOK", 'N', 0, "", mrNo},
        {"letter typed into an edit", "eValue", 'N', 0, "", mrNone},
        {"letter of no button", "bOK", 'Z', 0, "", mrNone},
        {"disabled button", "bOK", 'Y', ssAlt, "bYes", mrNone},
        {"Ctrl+letter", "bOK", 'Y', ssCtrl, "", mrNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = std::make_unique<TwSample>();
        if (*c.disabled)
            fresh->findChild<QWidget*>(QString::fromLatin1(c.disabled))->setEnabled(false);
        fresh->findChild<QWidget*>(QString::fromLatin1(c.focus))->setFocus();
        int after = -1;
        host.expectForm(QStringLiteral("TwSample"), [&](TForm& f) {
            pressKey(f.findChild<QWidget*>(QString::fromLatin1(c.focus)), c.vk,
                     TShiftState(c.shift));
            after = f.ModalResult();
            if (after == mrNone)
                clickButton(f, QStringLiteral("bCancel"));
        });
        fresh->ShowModal();
        EXPECT_EQ(after, c.result);
    }
}

TEST(Accelerator, TheLetterAfterASingleAmpersand)
{
    const struct
    {
        const char* caption;
        QChar letter;
    } cases[]
        = {{"&OK", QChar('O')},        {"F&10-Cash", QChar('1')}, {"Fish && &Chips", QChar('C')},
           {"Fish && Chips", QChar()}, {"Trailing&", QChar()},    {"", QChar()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(acceleratorOf(QString::fromLatin1(c.caption)), c.letter);
    }
}
