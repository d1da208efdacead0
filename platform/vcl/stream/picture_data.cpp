// Picture and bitmap property data of the component stream (platform/vcl/stream).
#include "platform/vcl/stream/picture_data.h"

#include "platform/vcl/stream/stream_error.h"
#include "platform/rtl/windows1252.h"

#include <QtEndian>

#include <limits>

namespace {

[[noreturn]] void fail(const QString& what, qint64 offset)
{
    throw EStreamError(
        QStringLiteral("Invalid picture data: %1 at offset %2").arg(what).arg(offset), QString(),
        offset);
}

QByteArray lengthPrefixed(const QByteArray& fileBytes)
{
    if (fileBytes.size() > std::numeric_limits<qint32>::max())
        throw EStreamError(QStringLiteral("Picture file too large to store"), QString(), -1);
    QByteArray out(4, Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(fileBytes.size()), out.data());
    return out + fileBytes;
}

// The file bytes after a 4-byte length starting at offset.
QByteArray readLengthPrefixed(const QByteArray& data, qsizetype offset)
{
    const qsizetype rest = data.size() - offset;
    if (rest < 4)
        fail(QStringLiteral("truncated length (%1 of 4 bytes)").arg(rest), offset);
    const quint32 length = qFromLittleEndian<quint32>(data.constData() + offset);
    if (qint64(length) != rest - 4)
        fail(QStringLiteral("length %1 does not match the %2 bytes that follow")
                 .arg(length)
                 .arg(rest - 4),
             offset);
    return data.mid(offset + 4);
}

} // namespace

QByteArray encodePictureData(const QString& className, const QByteArray& fileBytes)
{
    const auto name = tavro::rtl::encodeWindows1252(className);
    if (className.isEmpty() || !name || name->size() > 255)
        throw EStreamError(QStringLiteral("Cannot store picture: invalid graphic class name \"%1\"")
                               .arg(className),
                           QString(), -1);
    return char(name->size()) + *name + lengthPrefixed(fileBytes);
}

PictureData decodePictureData(const QByteArray& data)
{
    if (data.isEmpty())
        fail(QStringLiteral("no graphic class name"), 0);
    const int nameLength = quint8(data[0]);
    if (nameLength == 0)
        fail(QStringLiteral("empty graphic class name"), 0);
    if (data.size() - 1 < nameLength)
        fail(QStringLiteral("truncated graphic class name"), 1);
    PictureData picture;
    picture.className
        = tavro::rtl::decodeWindows1252(QByteArrayView(data.constData() + 1, nameLength));
    const qsizetype offset = 1 + nameLength;
    const QByteArray rest = data.mid(offset);
    const bool lengthMatches
        = rest.size() >= 4
          && qint64(qFromLittleEndian<quint32>(rest.constData())) == rest.size() - 4;
    if (!lengthMatches && !pictureClassForFile(rest).isEmpty()) {
        picture.fileBytes = rest;
        return picture;
    }
    picture.fileBytes = readLengthPrefixed(data, offset);
    return picture;
}

QByteArray encodeGraphicData(const QByteArray& fileBytes)
{
    return lengthPrefixed(fileBytes);
}

QByteArray decodeGraphicData(const QByteArray& data)
{
    return readLengthPrefixed(data, 0);
}

QString pictureClassForFile(const QByteArray& fileBytes)
{
    if (fileBytes.startsWith("BM"))
        return QStringLiteral("TBitmap");
    if (fileBytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("TJPEGImage");
    if (fileBytes.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral("TPngImage");
    if (fileBytes.startsWith("GIF87a") || fileBytes.startsWith("GIF89a"))
        return QStringLiteral("TGIFImage");
    if (fileBytes.startsWith(QByteArray("\x00\x00\x01\x00", 4)))
        return QStringLiteral("TIcon");
    return QString();
}
