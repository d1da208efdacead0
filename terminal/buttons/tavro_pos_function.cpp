// The function kinds' identifiers. Terminal page buttons (terminal/buttons).
#include "terminal/buttons/tavro_pos_function.h"

const QStringList& tavroPOSFunctionIdentifiers()
{
    static const QStringList identifiers
        = {"tpNone",       "tpInventory", "tpFunction", "tpTendering", "tpPage",
           "tpDepartment", "tpExternal",  "tpComment",  "tpQuantity"};
    return identifiers;
}
