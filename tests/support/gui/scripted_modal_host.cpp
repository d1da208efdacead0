// The scripted modal host. Test support for the forms layer.
#include "tests/support/gui/scripted_modal_host.h"

#include "platform/vcl/label.h"

#include <gtest/gtest.h>

namespace tavro::test {

ScriptedModalHost::ScriptedModalHost()
    : m_previous(tavro::vcl::setModalHost(this))
{}

ScriptedModalHost::~ScriptedModalHost()
{
    verify();
    tavro::vcl::setModalHost(m_previous);
}

ScriptedModalHost::Step& ScriptedModalHost::expectForm(const QString& who, FormScript script,
                                                       int result)
{
    Step step;
    step.kind = ShownDialog::Form;
    step.who = who;
    step.script = std::move(script);
    step.result = result;
    m_steps.push_back(std::move(step));
    return m_steps.back();
}

ScriptedModalHost::Step& ScriptedModalHost::expectMessage(const QString& text, int answer)
{
    Step step;
    step.kind = ShownDialog::Message;
    step.text = text;
    step.result = answer;
    m_steps.push_back(std::move(step));
    return m_steps.back();
}

ScriptedModalHost::Step& ScriptedModalHost::expectInput(const QString& prompt, const QString& value,
                                                        bool ok)
{
    Step step;
    step.kind = ShownDialog::Input;
    step.text = prompt;
    step.inputValue = value;
    step.inputOk = ok;
    m_steps.push_back(std::move(step));
    return m_steps.back();
}

void ScriptedModalHost::answerAlways(const QString& who, FormScript script, int result)
{
    Step step;
    step.kind = ShownDialog::Form;
    step.who = who;
    step.script = std::move(script);
    step.result = result;
    m_standing.append(std::move(step));
}

QStringList ScriptedModalHost::messageTexts() const
{
    QStringList texts;
    for (const ShownDialog& d : m_shown) {
        if (d.kind == ShownDialog::Message)
            texts.append(d.text);
    }
    return texts;
}

QStringList ScriptedModalHost::transcript() const
{
    QStringList lines;
    for (const ShownDialog& d : m_shown) {
        if (d.kind != ShownDialog::Input)
            lines.append(d.caption + QLatin1String(": ") + d.text);
    }
    return lines;
}

void ScriptedModalHost::verify()
{
    while (!m_steps.empty()) {
        fail(QStringLiteral("expected %1 was never shown").arg(describe(m_steps.front())));
        m_steps.pop_front();
    }
}

QString ScriptedModalHost::formText(const TForm& form)
{
    QStringList texts;
    for (const TLabel* label : form.findChildren<TLabel*>()) {
        if (label->isVisibleTo(&form) && !label->Caption().isEmpty())
            texts.append(label->Caption());
    }
    return texts.join(QLatin1Char('\n'));
}

bool ScriptedModalHost::matches(const Step& step, const ShownDialog& shown) const
{
    if (step.kind != shown.kind)
        return false;
    if (!step.who.isEmpty() && step.who != shown.className && step.who != shown.objectName)
        return false;
    if (!step.caption.isEmpty() && step.caption != shown.caption)
        return false;
    if (!step.text.isEmpty() && step.text != shown.text)
        return false;
    return true;
}

bool ScriptedModalHost::takeStep(const ShownDialog& shown, Step& out)
{
    if (!m_steps.empty() && matches(m_steps.front(), shown)) {
        out = std::move(m_steps.front());
        m_steps.pop_front();
        return true;
    }
    for (const Step& step : m_standing) {
        if (matches(step, shown)) {
            out = step;
            return true;
        }
    }
    return false;
}

void ScriptedModalHost::fail(const QString& failure)
{
    if (m_reporter)
        m_reporter(failure);
    else
        ADD_FAILURE() << failure.toStdString();
}

QString ScriptedModalHost::describe(const Step& step)
{
    QString kind = step.kind == ShownDialog::Form      ? QStringLiteral("form")
                   : step.kind == ShownDialog::Message ? QStringLiteral("message")
                                                       : QStringLiteral("input query");
    QString d = kind;
    if (!step.who.isEmpty())
        d += QLatin1Char(' ') + step.who;
    if (!step.caption.isEmpty())
        d += QStringLiteral(" \"%1\"").arg(step.caption);
    if (!step.text.isEmpty())
        d += QStringLiteral(" with text \"%1\"").arg(step.text);
    return d;
}

int ScriptedModalHost::runForm(TForm& form)
{
    ShownDialog shown;
    shown.kind = ShownDialog::Form;
    shown.className = form.ClassName();
    shown.objectName = form.objectName();
    shown.caption = form.Caption();
    shown.text = formText(form);
    const qsizetype index = m_shown.size();
    m_shown.append(shown);

    Step step;
    if (!takeStep(shown, step)) {
        QString failure
            = QStringLiteral("unexpected dialog %1 \"%2\"").arg(shown.className, shown.caption);
        if (!m_steps.empty())
            failure += QStringLiteral(" (expected %1)").arg(describe(m_steps.front()));
        fail(failure);
        m_shown[index].result = mrCancel;
        return mrCancel;
    }
    form.notifyShown();
    if (step.script)
        step.script(form);
    if (!form.tryCloseModal() && step.result != mrNone) {
        form.setModalResult(step.result);
        form.tryCloseModal();
    }
    if (!form.ModalCloseAccepted()) {
        fail(QStringLiteral("the script left %1 \"%2\" open").arg(shown.className, shown.caption));
        m_shown[index].result = mrCancel;
        return mrCancel;
    }
    m_shown[index].result = form.ModalResult();
    return form.ModalResult();
}

int ScriptedModalHost::message(const tavro::vcl::MessageRequest& request)
{
    ShownDialog shown;
    shown.kind = ShownDialog::Message;
    shown.caption = request.caption;
    shown.text = request.text;
    shown.type = request.type;
    shown.buttons = request.buttons;
    const qsizetype index = m_shown.size();
    m_shown.append(shown);

    int answer = mrNone;
    Step step;
    if (takeStep(shown, step)) {
        answer = step.result;
    } else if (m_strictMessages) {
        fail(QStringLiteral("unexpected message \"%1\": %2").arg(request.caption, request.text));
        answer = (request.buttons & mbCancel) ? mrCancel
                                              : tavro::vcl::firstButtonResult(request.buttons);
    }
    if (answer == mrNone)
        answer = m_defaultAnswer != mrNone ? m_defaultAnswer
                                           : tavro::vcl::firstButtonResult(request.buttons);
    m_shown[index].result = answer;
    return answer;
}

bool ScriptedModalHost::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    ShownDialog shown;
    shown.kind = ShownDialog::Input;
    shown.caption = caption;
    shown.text = prompt;
    const qsizetype index = m_shown.size();
    m_shown.append(shown);

    Step step;
    bool ok = false;
    if (takeStep(shown, step)) {
        ok = step.inputOk;
        if (ok)
            value = step.inputValue;
    } else if (m_strictMessages) {
        fail(QStringLiteral("unexpected input query \"%1\": %2").arg(caption, prompt));
    }
    m_shown[index].result = ok ? mrOk : mrCancel;
    return ok;
}

} // namespace tavro::test
