// TTavroButton: the shaped page button that carries a terminal action (kind, value,
// lowest security level, password); everything else is the shaped button's. Terminal
// page buttons (terminal/buttons), linked by both programs.
#pragma once

#include "platform/vcl/fc_shape_btn.h"
#include "terminal/buttons/tavro_pos_function.h"

class TTavroButton : public TfcShapeBtn, public TTavroPOSProperties<::TTavroPOSFunction>
{
    Q_OBJECT

public:
    using TTavroPOSFunction = ::TTavroPOSFunction;
    using TfcShapeBtn::TfcShapeBtn;

    static const TClassInfo& classInfo();
};
