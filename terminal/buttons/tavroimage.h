// TTavroImage: the picture page button that carries a terminal action. It declares
// its own copy of the function kind, with the same identifiers and values as
// TTavroButton's. Terminal page buttons (terminal/buttons), linked by both programs.
#pragma once

#include "platform/vcl/fc_image_btn.h"
#include "terminal/buttons/tavro_pos_function.h"

class TTavroImage : public TfcImageBtn
{
    Q_OBJECT

public:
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
    using TfcImageBtn::TfcImageBtn;

    static const TClassInfo& classInfo();

    TTavroPOSFunction TavroPOSFunction() const { return FTavroPOSFunction; }
    void SetTavroPOSFunction(TTavroPOSFunction Value)
    {
        if (Value != FTavroPOSFunction)
            FTavroPOSFunction = Value;
    }

    QString TavroPOSFunctionValue;
    int TavroPOSSecurityLevel = 0;
    QString TavroPOSPassword;

private:
    TTavroPOSFunction FTavroPOSFunction = tpNone;
};

static_assert(int(TTavroImage::tpQuantity) == int(::tpQuantity)
              && int(TTavroImage::tpPage) == int(::tpPage));
