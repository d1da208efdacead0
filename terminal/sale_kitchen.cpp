// TForm1::KitchenTickets over the core (terminal/sale/sale_finish.h). Terminal layer.
#include "terminal/tillbrookunit.h"

#include "terminal/sale/sale_finish.h"

void TForm1::KitchenTickets()
{
    tavro::terminal::KitchenTickets(Core());
}
