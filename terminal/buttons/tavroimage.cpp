// TTavroImage's class table. Terminal page buttons (terminal/buttons).
#include "terminal/buttons/tavroimage.h"

const TClassInfo& TTavroImage::classInfo()
{
    static const TClassInfo info = [] {
        TClassInfo c;
        c.className = QStringLiteral("TTavroImage");
        c.base = &TfcImageBtn::classInfo();
        c.metaObject = &TTavroImage::staticMetaObject;
        c.create = [](QWidget* parent) -> QWidget* { return new TTavroImage(parent); };
        c.ownProperties = tavro::buttons::tavroPOSProperties<TTavroImage>();
        return c;
    }();
    return info;
}
