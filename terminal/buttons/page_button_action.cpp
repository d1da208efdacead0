// Page button actions, value splitting and the registration of the page classes.
// Terminal page buttons (terminal/buttons).
#include "terminal/buttons/page_button_action.h"

#include "platform/vcl/fc_label.h"
#include "terminal/buttons/tavrobutton.h"
#include "terminal/buttons/tavroimage.h"

PageButtonAction pageButtonAction(const QObject* sender)
{
    if (const auto* button = qobject_cast<const TTavroButton*>(sender))
        return {button->TavroPOSFunction(), button->TavroPOSFunctionValue,
                button->TavroPOSSecurityLevel, button->TavroPOSPassword};
    if (const auto* image = qobject_cast<const TTavroImage*>(sender))
        return {TTavroPOSFunction(image->TavroPOSFunction()), image->TavroPOSFunctionValue,
                image->TavroPOSSecurityLevel, image->TavroPOSPassword};
    return {};
}

InventoryValue parseInventoryValue(const QString& value)
{
    const qsizetype bar = value.indexOf(u'|');
    if (bar < 0)
        return {value, QString(), false};
    return {value.left(bar), value.mid(bar + 1), true};
}

TenderValue parseTenderValue(const QString& value)
{
    if (value.size() > 2)
        return {value.left(2), value.mid(2)};
    return {value, QStringLiteral("0.0")};
}

void registerTavroWindows()
{
    const QString page = QStringLiteral("TavroWindows");
    RegisterComponents(page, {&TfcImageBtn::classInfo()});
    RegisterComponents(page, {&TfcLabel::classInfo()});
    RegisterComponents(page, {&TfcShapeBtn::classInfo()});
    RegisterComponents(page, {&TTavroButton::classInfo()});
    RegisterComponents(page, {&TTavroImage::classInfo()});
}
