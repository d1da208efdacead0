// The one list of the features that add function codes. Terminal layer.
#include "terminal/function_codes.h"

#include <initializer_list>

namespace tavro::terminal {

void addAllFunctionCodes(FunctionTable& table, TForm1& form)
{
    for (auto add : {addSmallFunctionCodes,     addStationFunctionCodes,
                     addDeviceFunctionCodes,    addNotesFunctionCodes,
                     addCommentFunctionCodes,   addResetFunctionCodes,
                     addTipFunctionCodes,       addPaymentOnAccountFunctionCodes,
                     addPaidOutFunctionCodes,   addReprintFunctionCodes,
                     addClockFunctionCodes,     addXTotalsFunctionCodes,
                     addZOutFunctionCodes,      addLookupFunctionCodes,
                     addOpenOrderFunctionCodes, addVoidFunctionCodes,
                     addCustomerFunctionCodes,  addDeleteSaleFunctionCodes,
                     addDiscountFunctionCodes,  addDeleteLineFunctionCodes,
                     addQuestionFunctionCodes,  addTableFunctionCodes})
        add(table, form);
}

} // namespace tavro::terminal
