// The seam for the class library's common dialogs that are not message boxes:
// open and save file names, colour and font choices. The program shows Qt's
// dialogs; tests install their own answers. Part of the forms-on-Qt layer
// (platform/vcl).
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace tavro::vcl {

struct FileDialogRequest
{
    QString caption;
    // Qt's form: "TavroPOS Page (*.tpp);;All Files (*)".
    QString filter;
    QString defaultSuffix; // added to a typed name without one ("tpp")
    QString fileName;      // the name offered at first
};

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // True with `fileName` set when the operator confirms a file.
    virtual bool openFile(QWidget* parent, const FileDialogRequest& request, QString& fileName) = 0;
    // A save dialog asks before replacing an existing file.
    virtual bool saveFile(QWidget* parent, const FileDialogRequest& request, QString& fileName) = 0;
    virtual bool chooseColor(QWidget* parent, QColor& color) = 0;
    virtual bool chooseFont(QWidget* parent, QFont& font) = 0;
};

// The installed dialogs; Qt's own when none was installed.
FileDialogs& fileDialogs();
// Installs `dialogs` (nullptr: back to Qt's); returns the previous ones.
FileDialogs* setFileDialogs(FileDialogs* dialogs);

// A filter in the class library's form ("TavroPOS Page|*.tpp|All Files|*.*") in
// Qt's form ("TavroPOS Page (*.tpp);;All Files (*)").
QString qtFileFilter(const QString& vclFilter);

} // namespace tavro::vcl
