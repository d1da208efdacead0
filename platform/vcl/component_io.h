// Page files into live widgets and back, over the class registry: the run-time
// designer's read-as-new-panel, read-into-panel and write operations. Part of the
// forms-on-Qt layer (platform/vcl).
//
// A page is built whole before anything is attached: a file that is truncated, not a
// component stream, or holds a value that does not fit its property is refused with
// an EStreamError naming the file, and the receiving panel is left as it was. A class
// or property this build does not know is skipped whole (a record with its children)
// and reported in the warnings.
#pragma once

#include "platform/vcl/stream/stream_record.h"

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;
class TPanel;

struct TPageRead
{
    TPanel* panel = nullptr; // the outer panel as read
    QStringList warnings;    // what was skipped, one line each, naming the file
};

// Reads the page file as a new outer panel, a child control of `parent`; the panel's
// controls are created inside it (so the window holding `parent` owns them).
TPageRead readPageAsChild(const QString& path, QWidget* parent);

// Reads the page file into an existing panel: once the page is built, the panel
// loses every child control, takes the stored outer panel's properties (its name
// among them) and receives the stored children. Returns the warnings.
QStringList readPageInto(const QString& path, TPanel* panel);

// Writes the control (the outer panel "Panel2") with its child controls to a page
// file, replacing it in one step. EStreamError when a control's class is unknown or
// a value cannot be stored, EInOutError when the file cannot be written.
void writePage(const QString& path, const QWidget& control);

// The same over the neutral record tree, for streams that are not files.
StreamRecord componentRecord(const QWidget& control);
// A detached widget tree for the record (the caller owns it); `fileName` names the
// stream in errors and warnings.
std::unique_ptr<QWidget> createComponent(const StreamRecord& record, const QString& fileName,
                                         QStringList* warnings);

// The path of the file `name` in `dir`, matched without regard to case (an exact
// match wins); empty when there is none.
QString findFileIgnoringCase(const QString& dir, const QString& name);
// `path` itself when it exists, else the file of that name in its folder matched
// without regard to case, else `path` unchanged (so an error names what was asked).
QString resolvePagePath(const QString& path);
