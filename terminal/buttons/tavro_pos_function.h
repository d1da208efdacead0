// The terminal action of a page button: the function kind TTavroPOSFunction with its
// stored identifiers, and the table rows of the four TavroPOS properties that both
// page button classes publish. Terminal page buttons (terminal/buttons).
#pragma once

#include "platform/vcl/class_registry.h"

#include <QStringList>

enum TTavroPOSFunction {
    tpNone = 0,
    tpInventory = 1,
    tpFunction = 2,
    tpTendering = 3,
    tpPage = 4,
    tpDepartment = 5,
    tpExternal = 6,
    tpComment = 7,
    tpQuantity = 8,
};

// The identifiers in ordinal order, as page files store them.
const QStringList& tavroPOSFunctionIdentifiers();

// The four TavroPOS properties as both page button classes hold them; each class
// gives its own function kind (the picture button declares its own copy).
template<class Function>
class TTavroPOSProperties
{
public:
    Function TavroPOSFunction() const { return FTavroPOSFunction; }
    void SetTavroPOSFunction(Function Value)
    {
        if (Value != FTavroPOSFunction)
            FTavroPOSFunction = Value;
    }

    QString TavroPOSFunctionValue;
    int TavroPOSSecurityLevel = 0;
    QString TavroPOSPassword;

private:
    Function FTavroPOSFunction = Function(0); // tpNone
};

namespace tavro::buttons {

// TavroPOSFunction, TavroPOSFunctionValue, TavroPOSSecurityLevel, TavroPOSPassword
// for a class B with those accessors. None has a default, so the writer always
// stores the function and the level, and the two strings when not empty.
template<class B> QList<TPropertyInfo> tavroPOSProperties()
{
    TPropertyInfo function;
    function.name = QStringLiteral("TavroPOSFunction");
    function.kind = TPropertyKind::Enumeration;
    function.identifiers = tavroPOSFunctionIdentifiers();
    function.get = [](const QWidget& w) {
        return QVariant(qint64(static_cast<const B&>(w).TavroPOSFunction()));
    };
    function.set = [](QWidget& w, const QVariant& v) {
        static_cast<B&>(w).SetTavroPOSFunction(typename B::TTavroPOSFunction(v.toLongLong()));
    };
    TPropertyInfo level;
    level.name = QStringLiteral("TavroPOSSecurityLevel");
    level.kind = TPropertyKind::Integer;
    level.get = [](const QWidget& w) {
        return QVariant(qint64(static_cast<const B&>(w).TavroPOSSecurityLevel));
    };
    level.set = [](QWidget& w, const QVariant& v) {
        static_cast<B&>(w).TavroPOSSecurityLevel = int(v.toLongLong());
    };
    auto text = [](const QString& name, QString B::*field) {
        TPropertyInfo p;
        p.name = name;
        p.kind = TPropertyKind::String;
        p.get = [field](const QWidget& w) { return QVariant(static_cast<const B&>(w).*field); };
        p.set
            = [field](QWidget& w, const QVariant& v) { static_cast<B&>(w).*field = v.toString(); };
        return p;
    };
    return {function, text(QStringLiteral("TavroPOSFunctionValue"), &B::TavroPOSFunctionValue),
            level, text(QStringLiteral("TavroPOSPassword"), &B::TavroPOSPassword)};
}

} // namespace tavro::buttons
