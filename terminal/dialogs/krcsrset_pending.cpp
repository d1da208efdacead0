// Reset work that is not built yet: each method does nothing until the part
// that owns it takes it over and removes it from here. Terminal layer (dialogs).
#include "terminal/dialogs/krcsrset_form.h"

// ===== driver and report

// ===== end of driver and report

// ===== student food-service steps

// ===== end of student food-service steps
