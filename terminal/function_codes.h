// The sale screen's function codes, added feature by feature to the core's one
// table (terminal/sale/function_table.h). Each feature's function, defined in
// the feature's own file, adds its codes with their precondition and handler.
// Terminal layer.
#pragma once

class TForm1;

namespace tavro::terminal {

class FunctionTable;

// The file that defines each:
void addSmallFunctionCodes(FunctionTable& table, TForm1& form);      // sale_functions.cpp
void addStationFunctionCodes(FunctionTable& table, TForm1& form);    // sale_functions.cpp
void addDeviceFunctionCodes(FunctionTable& table, TForm1& form);     // sale_devices_form.cpp
void addNotesFunctionCodes(FunctionTable& table, TForm1& form);      // sale_finish.cpp
void addCommentFunctionCodes(FunctionTable& table, TForm1& form);    // sale_comments.cpp
void addResetFunctionCodes(FunctionTable& table, TForm1& form);      // sale_reset.cpp
void addClockFunctionCodes(FunctionTable& table, TForm1& form);      // sale_shift.cpp
void addXTotalsFunctionCodes(FunctionTable& table, TForm1& form);    // sale_shift.cpp
void addZOutFunctionCodes(FunctionTable& table, TForm1& form);       // sale_shift.cpp
void addPaidOutFunctionCodes(FunctionTable& table, TForm1& form);    // sale_shift.cpp
void addReprintFunctionCodes(FunctionTable& table, TForm1& form);    // sale_orders.cpp
void addOpenOrderFunctionCodes(FunctionTable& table, TForm1& form);  // sale_orders.cpp
void addVoidFunctionCodes(FunctionTable& table, TForm1& form);       // sale_corrections.cpp
void addDeleteSaleFunctionCodes(FunctionTable& table, TForm1& form); // sale_corrections.cpp
void addDiscountFunctionCodes(FunctionTable& table, TForm1& form);   // sale_corrections.cpp
void addDeleteLineFunctionCodes(FunctionTable& table, TForm1& form); // sale_corrections.cpp
void addTipFunctionCodes(FunctionTable& table, TForm1& form);        // sale_tips.cpp
void addPaymentOnAccountFunctionCodes(FunctionTable& table, TForm1& form); // sale_payment.cpp
void addLookupFunctionCodes(FunctionTable& table, TForm1& form);     // sale_lookups.cpp
void addCustomerFunctionCodes(FunctionTable& table, TForm1& form);   // sale_customers.cpp
void addQuestionFunctionCodes(FunctionTable& table, TForm1& form);   // sale_questions.cpp
void addTableFunctionCodes(FunctionTable& table, TForm1& form);      // sale_tables.cpp

// Every feature's codes, in one list.
void addAllFunctionCodes(FunctionTable& table, TForm1& form);

} // namespace tavro::terminal
