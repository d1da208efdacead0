// The binary property data of pictures in the component stream (platform/vcl/stream):
// the picture file's own bytes (BMP, JPEG, PNG ...) wrapped so they keep their encoding.
//
// A picture property ("Picture.Data", "Image.Data"): the graphic class name as a length
// byte and Windows-1252 text, then a 4-byte little-endian length and the file bytes.
// A bitmap property ("Glyph.Data") has no class name: the length and the file bytes.
#pragma once

#include <QByteArray>
#include <QString>

struct PictureData
{
    QString className; // "TBitmap", "TJPEGImage", "TPngImage" ...
    QByteArray fileBytes;

    bool operator==(const PictureData&) const = default;
};

// Throws EStreamError for an empty class name, one over 255 bytes or outside Windows-1252.
QByteArray encodePictureData(const QString& className, const QByteArray& fileBytes);

// Throws EStreamError when the data is truncated or its length does not match. A
// graphic that follows its class name without a length (some graphic classes store
// their file directly) is accepted when it starts with a known file signature.
PictureData decodePictureData(const QByteArray& data);

QByteArray encodeGraphicData(const QByteArray& fileBytes);
QByteArray decodeGraphicData(const QByteArray& data); // throws EStreamError

// The graphic class that holds a file of this content, found by its signature:
// "TBitmap", "TJPEGImage", "TPngImage", "TGIFImage", "TIcon"; empty when unknown.
QString pictureClassForFile(const QByteArray& fileBytes);
