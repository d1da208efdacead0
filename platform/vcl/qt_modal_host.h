// The program's modal host: forms run their own modal loop on Qt's event loop,
// message boxes are QMessageBoxes, input queries QInputDialogs. Part of the
// forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/modal_host.h"

namespace tavro::vcl {

class QtModalHost : public ModalHost
{
public:
    int runForm(TForm& form) override;
    int message(const MessageRequest& request) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
};

} // namespace tavro::vcl
