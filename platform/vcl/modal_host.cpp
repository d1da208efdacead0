// The installed modal host and the button-to-result table. Part of the
// forms-on-Qt layer (platform/vcl).
#include "platform/vcl/modal_host.h"

#include "platform/vcl/qt_modal_host.h"

#include "platform/rtl/moment.h"

#include <array>
#include <utility>

namespace tavro::vcl {

namespace {

ModalHost* g_host = nullptr;

constexpr std::array<std::pair<TMsgDlgBtn, int>, 8> kButtonResults{{
    {mbYes, mrYes},
    {mbNo, mrNo},
    {mbOK, mrOk},
    {mbCancel, mrCancel},
    {mbAbort, mrAbort},
    {mbRetry, mrRetry},
    {mbIgnore, mrIgnore},
    {mbAll, mrAll},
}};

} // namespace

ModalHost& modalHost()
{
    // The user may take any time to answer: the store is read afresh after.
    tavro::rtl::interruptMoment();
    if (g_host)
        return *g_host;
    static QtModalHost realDialogs;
    return realDialogs;
}

ModalHost* setModalHost(ModalHost* host)
{
    return std::exchange(g_host, host);
}

int buttonResult(TMsgDlgBtn button)
{
    for (const auto& [b, r] : kButtonResults) {
        if (b == button)
            return r;
    }
    return mrNone;
}

int firstButtonResult(TMsgDlgButtons buttons)
{
    for (const auto& [b, r] : kButtonResults) {
        if (buttons & b)
            return r;
    }
    return mrOk;
}

} // namespace tavro::vcl
