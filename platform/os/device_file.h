// Device files of the operating-system layer: the cash drawer and the pole display
// are ports written as files. A port name is a path (/dev/ttyS0, /dev/usb/lp0, a
// FIFO, a plain file) or a DOS device name, COM1-COMn or LPT1-LPTn.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavro::os {

// The path a port name stands for: COMn is /dev/ttyS(n-1), LPTn and PRN are
// /dev/lp(n-1) (case ignored, a trailing colon allowed); any other name is the
// path itself, trimmed.
QString devicePath(const QString& portName);

// Opens the port, writes data in full and closes it again. A character device or
// FIFO is written as it is (never created or truncated; the open does not wait for
// a modem line); a plain file is created or truncated first, as a text file is
// rewritten. Nothing is created under /dev. Throws EInOutError naming the port.
void writeDevice(const QString& portName, const QByteArray& data);

} // namespace tavro::os
