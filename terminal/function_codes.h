// The sale screen's function codes, added feature by feature to the core's one
// table (terminal/sale/function_table.h). Each feature's function, defined in
// the feature's own file, adds its codes with their precondition and handler;
// the works not built yet add theirs from sale_pending.cpp until then.
// Terminal layer.
#pragma once

class TForm1;

namespace tavro::terminal {

class FunctionTable;

// --- built (the file that defines each)
void addSmallFunctionCodes(FunctionTable& table, TForm1& form);   // sale_functions.cpp
void addStationFunctionCodes(FunctionTable& table, TForm1& form); // sale_functions.cpp
void addDeviceFunctionCodes(FunctionTable& table, TForm1& form);  // sale_devices_form.cpp
void addNotesFunctionCodes(FunctionTable& table, TForm1& form);   // sale_finish.cpp
void addCommentFunctionCodes(FunctionTable& table, TForm1& form); // sale_comments.cpp
void addResetFunctionCodes(FunctionTable& table, TForm1& form);   // sale_reset.cpp
void addClockFunctionCodes(FunctionTable& table, TForm1& form);   // sale_shift.cpp
void addXTotalsFunctionCodes(FunctionTable& table, TForm1& form); // sale_shift.cpp
void addZOutFunctionCodes(FunctionTable& table, TForm1& form);    // sale_shift.cpp
void addPaidOutFunctionCodes(FunctionTable& table, TForm1& form); // sale_shift.cpp
void addQuestionFunctionCodes(FunctionTable& table, TForm1& form); // sale_questions.cpp: QU PS
void addTableFunctionCodes(FunctionTable& table, TForm1& form);    // sale_tables.cpp: TA

// --- built later (sale_pending.cpp until their work takes them over)
void addTipFunctionCodes(FunctionTable& table, TForm1& form);              // AT
void addPaymentOnAccountFunctionCodes(FunctionTable& table, TForm1& form); // PA
void addReprintFunctionCodes(FunctionTable& table, TForm1& form);          // RP
void addLookupFunctionCodes(FunctionTable& table, TForm1& form);           // IL FC LP FU FX
void addOpenOrderFunctionCodes(FunctionTable& table, TForm1& form);        // SO CQ FO
void addVoidFunctionCodes(FunctionTable& table, TForm1& form);             // VO
void addCustomerFunctionCodes(FunctionTable& table, TForm1& form);         // MC CC
void addDeleteSaleFunctionCodes(FunctionTable& table, TForm1& form);       // DS
void addDiscountFunctionCodes(FunctionTable& table, TForm1& form);         // DI
void addDeleteLineFunctionCodes(FunctionTable& table, TForm1& form);       // DL

// Every feature's codes, in one list.
void addAllFunctionCodes(FunctionTable& table, TForm1& form);

} // namespace tavro::terminal
