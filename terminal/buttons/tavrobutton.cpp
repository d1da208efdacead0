// TTavroButton's class table. Terminal page buttons (terminal/buttons).
#include "terminal/buttons/tavrobutton.h"

const TClassInfo& TTavroButton::classInfo()
{
    static const TClassInfo info = [] {
        TClassInfo c;
        c.className = QStringLiteral("TTavroButton");
        c.base = &TfcShapeBtn::classInfo();
        c.metaObject = &TTavroButton::staticMetaObject;
        c.create = [](QWidget* parent) -> QWidget* { return new TTavroButton(parent); };
        c.ownProperties = tavro::buttons::tavroPOSProperties<TTavroButton>();
        return c;
    }();
    return info;
}
