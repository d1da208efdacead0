// The scripted modal host of the GUI tests: it answers every modal showing in
// place from a queue of expected dialogs, with no event loop and no timing, and
// records every form, message and input query shown, in order. An unexpected
// form is a test failure that names its class and caption and is answered with
// mrCancel. Test support for the forms layer.
#pragma once

#include "platform/vcl/form.h"
#include "platform/vcl/modal_host.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace tavro::test {

struct ShownDialog
{
    enum Kind { Form, Message, Input };
    Kind kind = Form;
    QString className;  // forms: "TwMessageOk"
    QString objectName; // forms
    QString caption;
    QString text;                // message text, input prompt, or the form's label captions
    TMsgDlgType type = mtCustom; // messages
    TMsgDlgButtons buttons = 0;
    int result = mrNone;
};

class ScriptedModalHost : public tavro::vcl::ModalHost
{
public:
    using FormScript = std::function<void(TForm& form)>;
    using Reporter = std::function<void(const QString& failure)>;

    // One expected dialog. Setters narrow the match and return the step.
    struct Step
    {
        ShownDialog::Kind kind = ShownDialog::Form;
        QString who;     // form: class name or object name; empty: any
        QString caption; // empty: any
        QString text;    // message text or form labels; empty: any
        FormScript script;
        int result = mrNone; // form: set after the script; message: the answer
        QString inputValue;
        bool inputOk = true;

        Step& withCaption(const QString& c)
        {
            caption = c;
            return *this;
        }
        Step& withText(const QString& t)
        {
            text = t;
            return *this;
        }
        Step& answer(int r)
        {
            result = r;
            return *this;
        }
    };

    // Installs itself as the modal host; the previous host comes back on destruction.
    ScriptedModalHost();
    ~ScriptedModalHost() override;
    ScriptedModalHost(const ScriptedModalHost&) = delete;
    ScriptedModalHost& operator=(const ScriptedModalHost&) = delete;

    // The next form shown must match `who`; `script` sets its controls and clicks
    // its buttons; `result`, when given, is set as its modal result afterwards.
    Step& expectForm(const QString& who, FormScript script = {}, int result = mrNone);
    Step& expectForm(const QString& who, int result) { return expectForm(who, {}, result); }
    // The next message box; `text` empty matches any. Answered with `answer`
    // (mrNone: the default answer).
    Step& expectMessage(const QString& text, int answer = mrNone);
    // The next input query: confirmed with `value`, or cancelled.
    Step& expectInput(const QString& prompt, const QString& value, bool ok = true);

    // Standing answers, used whenever the queue's next step does not match.
    void answerAlways(const QString& who, FormScript script, int result = mrNone);
    void answerAlways(const QString& who, int result) { answerAlways(who, {}, result); }

    // Messages nobody scripted get this answer; mrNone (the default) means the
    // first of their buttons in the order Yes, No, OK, Cancel, ...
    void setDefaultMessageAnswer(int answer) { m_defaultAnswer = answer; }
    // When strict, an unscripted message box is a failure as a form is.
    void setStrictMessages(bool strict) { m_strictMessages = strict; }
    // Where failures go; a GoogleTest failure unless replaced.
    void setReporter(Reporter reporter) { m_reporter = std::move(reporter); }

    const QList<ShownDialog>& shown() const { return m_shown; }
    // The texts of the message boxes shown, in order.
    QStringList messageTexts() const;
    // "caption: text" of every message box and form shown, in order.
    QStringList transcript() const;
    void clearRecord() { m_shown.clear(); }
    // Reports every expected dialog that was not shown, and forgets them.
    void verify();
    bool allShown() const { return m_steps.empty(); }

    int runForm(TForm& form) override;
    int message(const tavro::vcl::MessageRequest& request) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;

    // The captions of the labels of `form`, one per line: the text a form shows.
    static QString formText(const TForm& form);

private:
    bool matches(const Step& step, const ShownDialog& shown) const;
    bool takeStep(const ShownDialog& shown, Step& out);
    void fail(const QString& failure);
    static QString describe(const Step& step);

    ModalHost* m_previous = nullptr;
    std::deque<Step> m_steps;
    QList<Step> m_standing;
    QList<ShownDialog> m_shown;
    int m_defaultAnswer = mrNone;
    bool m_strictMessages = false;
    Reporter m_reporter;
};

} // namespace tavro::test
