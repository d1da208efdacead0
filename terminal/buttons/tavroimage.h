// TTavroImage: the picture page button that carries a terminal action. It declares
// its own copy of the function kind, with the same identifiers and values as
// TTavroButton's. Terminal page buttons (terminal/buttons), linked by both programs.
#pragma once

#include "platform/vcl/fc_image_btn.h"
#include "terminal/buttons/tavro_pos_function.h"

namespace tavro::buttons::image {
// The picture button's own copy of the function kind.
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
} // namespace tavro::buttons::image

class TTavroImage : public TfcImageBtn,
                    public TTavroPOSProperties<tavro::buttons::image::TTavroPOSFunction>
{
    Q_OBJECT

public:
    using TTavroPOSFunction = tavro::buttons::image::TTavroPOSFunction;
    using enum tavro::buttons::image::TTavroPOSFunction;
    using TfcImageBtn::TfcImageBtn;

    static const TClassInfo& classInfo();
};

static_assert(int(TTavroImage::tpQuantity) == int(::tpQuantity)
              && int(TTavroImage::tpPage) == int(::tpPage));
