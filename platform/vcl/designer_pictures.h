// Pictures chosen in the designer: the open dialog's filter of the formats Qt's
// image I/O reads and the page stream can name, and a picture file read whole so
// the page keeps its own encoding. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace tavro::vcl::design {

struct PictureFile
{
    QString fileName;
    QString className; // "TJPEGImage", "TPngImage", "TBitmap", "TGIFImage", "TIcon"
    QByteArray bytes;  // the file as it is
    QSize size;        // in pixels
};

// "Pictures (*.jpg *.jpeg *.png *.bmp *.gif *.ico);;JPEG (...);;...;;All Files (*)".
QString pictureFileFilter();

// Throws EInOutError naming the file when it cannot be read or holds no picture
// of those formats.
PictureFile readPictureFile(const QString& fileName);

// The property data of a picture ("Image.Data") or of a bitmap ("Glyph.Data").
QByteArray pictureData(const PictureFile& picture);
QByteArray graphicData(const PictureFile& picture);

} // namespace tavro::vcl::design
