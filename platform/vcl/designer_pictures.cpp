// Pictures chosen in the designer. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/designer_pictures.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/stream/picture_data.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QStringList>

namespace tavro::vcl::design {
namespace {

struct Format
{
    const char* title;
    const char* qtFormat;
    QStringList patterns;
};

QList<Format> formats()
{
    return {
        {"JPEG", "jpeg", {"*.jpg", "*.jpeg", "*.jpe", "*.jfif"}},
        {"PNG", "png", {"*.png"}},
        {"Bitmap", "bmp", {"*.bmp", "*.dib"}},
        {"GIF", "gif", {"*.gif"}},
        {"Icon", "ico", {"*.ico"}},
    };
}

} // namespace

QString pictureFileFilter()
{
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    QStringList all;
    QStringList entries;
    for (const Format& f : formats()) {
        if (!supported.contains(QByteArray(f.qtFormat)))
            continue;
        all << f.patterns;
        entries << QStringLiteral("%1 (%2)").arg(QLatin1String(f.title), f.patterns.join(' '));
    }
    entries.prepend(QStringLiteral("Pictures (%1)").arg(all.join(' ')));
    entries << QStringLiteral("All Files (*)");
    return entries.join(QStringLiteral(";;"));
}

PictureFile readPictureFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(fileName, file.errorString()));
    PictureFile picture;
    picture.fileName = fileName;
    picture.bytes = file.readAll();
    picture.className = pictureClassForFile(picture.bytes);
    const QImage image = QImage::fromData(picture.bytes);
    if (picture.className.isEmpty() || image.isNull())
        throw EInOutError(
            QStringLiteral("\"%1\" is not a picture that can be used (JPEG, PNG, BMP, GIF or ICO).")
                .arg(fileName));
    picture.size = image.size();
    return picture;
}

QByteArray pictureData(const PictureFile& picture)
{
    return encodePictureData(picture.className, picture.bytes);
}

QByteArray graphicData(const PictureFile& picture)
{
    return encodeGraphicData(picture.bytes);
}

} // namespace tavro::vcl::design
