// Tests of the picture and bitmap property data of the stream (tests/stream).
#include "platform/vcl/stream/picture_data.h"

#include "platform/vcl/stream/stream_error.h"
#include "stream_test_support.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kJpeg("\xFF\xD8\xFF\xE0jpeg-bytes\xFF\xD9", 16);

} // namespace

TEST(PictureData, StoresClassNameLengthAndFileBytes)
{
    EXPECT_EQ(encodePictureData("TJPEGImage", kJpeg), cat({10, "TJPEGImage", 16, 0, 0, 0}) + kJpeg);
    EXPECT_EQ(decodePictureData(cat({10, "TJPEGImage", 16, 0, 0, 0}) + kJpeg),
              (PictureData{"TJPEGImage", kJpeg}));
}

TEST(PictureData, AcceptsAGraphicStoredWithoutLength)
{
    const QByteArray png("\x89PNG\r\n\x1A\n....IEND", 16);
    EXPECT_EQ(decodePictureData(cat({9, "TPngImage"}) + png), (PictureData{"TPngImage", png}));
}

TEST(PictureData, RefusesBrokenData)
{
    const struct
    {
        const char* name;
        QByteArray data;
        const char* messagePart;
    } cases[] = {
        {"Empty", QByteArray(), "no graphic class name"},
        {"EmptyClassName", cat({0, 4, 0, 0, 0, "abcd"}), "empty graphic class name"},
        {"TruncatedClassName", cat({20, "TBit"}), "truncated graphic class name"},
        {"TruncatedLength", cat({7, "TBitmap", 1, 0}), "truncated length"},
        {"LengthPastEnd", cat({7, "TBitmap", 9, 0, 0, 0, "BM"}), "length 9 does not match the 2"},
        {"TrailingBytes", cat({7, "TBitmap", 1, 0, 0, 0, "BMx"}), "length 1 does not match the 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            decodePictureData(c.data);
            ADD_FAILURE() << "accepted";
        } catch (const EStreamError& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(encodePictureData(QString(), kJpeg), EStreamError);
    EXPECT_THROW(encodePictureData(QString(256, u'T'), kJpeg), EStreamError);
}

TEST(PictureData, BitmapDataHasOnlyLengthAndBytes)
{
    const QByteArray bmp("BM\x10\0\0\0", 6);
    EXPECT_EQ(encodeGraphicData(bmp), cat({6, 0, 0, 0}) + bmp);
    EXPECT_EQ(decodeGraphicData(encodeGraphicData(bmp)), bmp);
    EXPECT_THROW(decodeGraphicData(cat({7, 0, 0, 0}) + bmp), EStreamError);
}

TEST(PictureData, NamesTheGraphicClassOfAFile)
{
    EXPECT_EQ(pictureClassForFile("BM\x36\x00"), "TBitmap");
    EXPECT_EQ(pictureClassForFile(kJpeg), "TJPEGImage");
    EXPECT_EQ(pictureClassForFile("\x89PNG\r\n\x1A\n"), "TPngImage");
    EXPECT_EQ(pictureClassForFile("GIF89a"), "TGIFImage");
    EXPECT_EQ(pictureClassForFile(QByteArray("\0\0\1\0\1\0", 6)), "TIcon");
    EXPECT_EQ(pictureClassForFile("plain text"), QString());
}
