// Tests of reading page files into live widgets and writing them back: pictures
// keep their bytes, unknown classes and properties are skipped, broken files are
// refused whole, the shaped button takes presses only inside its shape.
#include "platform/vcl/class_registry.h"
#include "platform/vcl/component_io.h"
#include "platform/vcl/fc_image_btn.h"
#include "platform/vcl/fc_label.h"
#include "platform/vcl/fc_shape_btn.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/stream/component_stream.h"
#include "tests/support/gui/page_bytes.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pagebytes;

namespace {

QByteArray encoded(const char* format)
{
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 60));
    image.setPixelColor(0, 0, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

QByteArray page(const QList<QByteArray>& controls, const QList<QByteArray>& surfaceProps = {})
{
    return record("TPanel", "Panel2", {prop("Align", ident("alClient"))},
                  {record("TPanel", "TavroPOS_Panel", surfaceProps, controls)});
}

class ComponentIoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TClassRegistry::instance().resetForTests();
        RegisterComponents("TavroWindows", {&TfcImageBtn::classInfo()});
        RegisterComponents("TavroWindows", {&TfcLabel::classInfo()});
        RegisterComponents("TavroWindows", {&TfcShapeBtn::classInfo()});
        window.resize(696, 480);
    }
    void TearDown() override { TClassRegistry::instance().resetForTests(); }

    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return f.fileName();
    }
    QByteArray readBack(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir dir;
    QWidget window;
};

TEST_F(ComponentIoTest, PicturesKeepTheirFileBytes)
{
    const struct
    {
        const char* format;
        const char* className;
    } rows[] = {{"PNG", "TPngImage"}, {"JPEG", "TJPEGImage"}, {"BMP", "TBitmap"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        const QByteArray file = encoded(row.format);
        TPanel outer(nullptr, "Panel2");
        TPanel surface(&outer, "TavroPOS_Panel");
        auto* image = new TfcImageBtn(&surface, "Image1");
        image->loadPicture(file);
        EXPECT_EQ(image->Picture().className, row.className);
        const QString path = dir.filePath(QString("picture_%1.tpp").arg(row.format));
        writePage(path, outer);

        QWidget target;
        readPageAsChild(path, &target);
        auto* read = target.findChild<TfcImageBtn*>("Image1");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Picture().fileBytes, file);
        EXPECT_EQ(read->Picture().className, row.className);
        EXPECT_EQ(read->image().size(), QSize(5, 4));
    }
}

TEST_F(ComponentIoTest, RefusesAPictureFileQtCannotRead)
{
    TfcImageBtn image;
    EXPECT_THROW(image.loadPicture("not a picture"), EPropertyError);
    EXPECT_TRUE(image.Picture().fileBytes.isEmpty());
}

TEST_F(ComponentIoTest, SkipsUnknownClassesWithTheirChildrenAndUnknownProperties)
{
    const QByteArray bytes = page({
        record("TfcShapeBtn", "Before", {prop("Caption", string("1")), prop("Wobble", integer(3))}),
        record("TdxBarThing", "Odd", {prop("Caption", string("?"))},
               {record("TfcShapeBtn", "Inner", {})}),
        record("TMemo", "After", {prop("Lines.Strings", list({string("ok")}))}),
    });
    QStringList warnings;
    const TPageRead read = readPageAsChild(write("skip.tpp", bytes), &window);
    EXPECT_TRUE(window.findChild<TfcShapeBtn*>("Before"));
    EXPECT_FALSE(window.findChild<QWidget*>("Odd"));
    EXPECT_FALSE(window.findChild<QWidget*>("Inner"));
    auto* memo = window.findChild<TMemo*>("After");
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->Lines()->toStringList(), QStringList{"ok"});
    ASSERT_EQ(read.warnings.size(), 2) << read.warnings.join('\n').toStdString();
    EXPECT_TRUE(read.warnings[0].contains("Wobble"));
    EXPECT_TRUE(read.warnings[1].contains("TdxBarThing"));
    EXPECT_TRUE(read.warnings[1].contains("skip.tpp"));
}

// Published properties this build does not act on come back as they were read.
TEST_F(ComponentIoTest, WritesKeptPropertiesBackInTheirPlace)
{
    const QByteArray button = record(
        "TfcShapeBtn", "Button1",
        bounds(4, 4, 90, 40)
            + QList<QByteArray>{
                prop("Cursor", ident("crHandPoint")), prop("Anchors", set({"akLeft", "akBottom"})),
                prop("Caption", string("Go")),
                prop("Glyph.Data", binary(QByteArray("\x05\x00\x00\x00hello", 9))),
                prop("Offsets.TextX", integer(2)), prop("Offsets.TextY", integer(-1)),
                prop("ShadeColors.Btn", ident("clRed")), prop("Shape", ident("bsEllipse")),
                prop("Visible", boolean(false))});
    const QByteArray bytes = record("TPanel", "Panel2", bounds(0, 0, 696, 480), {button});
    const TPageRead read = readPageAsChild(write("kept.tpp", bytes), &window);
    EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join('\n').toStdString();
    auto* b = window.findChild<TfcShapeBtn*>("Button1");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(b->Shape(), bsEllipse);
    EXPECT_EQ(writeComponentStream(componentRecord(*read.panel)).toHex().toStdString(),
              bytes.toHex().toStdString());
}

TEST_F(ComponentIoTest, ShowsTheOuterPanelInItsParentFillingIt)
{
    window.show();
    const TPageRead read = readPageAsChild(write("fill.tpp", page({})), &window);
    EXPECT_TRUE(read.panel->isVisible());
    EXPECT_EQ(read.panel->geometry(), QRect(0, 0, 696, 480));
    auto* surface = read.panel->findChild<TPanel*>("TavroPOS_Panel");
    ASSERT_TRUE(surface);
    EXPECT_TRUE(surface->isVisible());
}

TEST_F(ComponentIoTest, RefusesEveryTruncationOfAPageNamingTheFile)
{
    const QByteArray bytes
        = page({record("TfcShapeBtn", "Button1",
                       bounds(1, 2, 3, 4) + QList<QByteArray>{prop("Caption", string("x"))}),
                record("TMemo", "Memo1", {prop("Lines.Strings", list({string("a")}))})});
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        const QString path = write("cut.tpp", bytes.left(cut));
        try {
            readPageAsChild(path, &window);
            ADD_FAILURE() << "read a page cut at " << cut;
        } catch (const EStreamError& e) {
            EXPECT_TRUE(e.Message().contains("cut.tpp")) << e.Message().toStdString();
        }
        EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
    }
}

TEST_F(ComponentIoTest, RefusesBrokenPagesAndAttachesNothing)
{
    const QByteArray good = page({record("TfcShapeBtn", "Button1", {})});
    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* mentions;
    } rows[] = {
        {"garbage", QByteArray("\xff\xfe garbage \x01\x02", 14), "garbage.tpp"},
        {"signature in front", QByteArray("TPF0") + good, "TPF0"},
        {"bytes behind", good + "xyz", "unexpected bytes"},
        {"unknown value tag",
         page({record("TfcShapeBtn", "B", {prop("Left", QByteArray("\x7f"))})}), "offset"},
        {"identifier the property lacks",
         page({record("TfcShapeBtn", "B", {prop("Shape", ident("bsHexagon"))})}), "bsHexagon"},
        {"string for an integer", page({record("TfcShapeBtn", "B", {prop("Left", string("10"))})}),
         "Left"},
        {"broken picture data",
         page({record("TfcImageBtn", "I", {prop("Image.Data", binary("\x09TPngImage\x50"))})}),
         "Image.Data"},
        {"not a panel", record("TMemo", "Memo1", {}), "TMemo"},
        {"unknown root class", record("TFrobnicator", "X", {}), "TFrobnicator"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = write(QString(row.name).replace(' ', '_') + ".tpp", row.bytes);
        try {
            readPageAsChild(path, &window);
            ADD_FAILURE() << "read " << row.name;
        } catch (const EStreamError& e) {
            EXPECT_TRUE(e.Message().contains(QFileInfo(path).fileName()))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(row.mentions)) << e.Message().toStdString();
        }
        EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
    }
}

TEST_F(ComponentIoTest, ReportsAMissingFileByName)
{
    try {
        readPageAsChild(dir.filePath("nothere.tpp"), &window);
        ADD_FAILURE();
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().contains("nothere.tpp")) << e.Message().toStdString();
    }
}

class ReadIntoTest : public ComponentIoTest
{
protected:
    void SetUp() override
    {
        ComponentIoTest::SetUp();
        target = new TPanel(&window, "vpanel1");
        target->setAlign(alClient);
        old = new TfcLabel(target, "OldLabel", "old");
    }
    TPanel* target = nullptr;
    TfcLabel* old = nullptr;
};

TEST_F(ReadIntoTest, ReplacesChildrenAndTakesTheStoredPanel)
{
    const QByteArray bytes = record(
        "TPanel", "Panel2", {prop("Align", ident("alClient")), prop("Caption", string("stored"))},
        {record("TPanel", "TavroPOS_Panel", {prop("Align", ident("alClient"))},
                {record("TfcShapeBtn", "Button1", {prop("Caption", string("Hi"))})})});
    readPageInto(write("into.tpp", bytes), target);
    EXPECT_EQ(target->objectName(), "Panel2");
    EXPECT_EQ(target->Caption(), "stored");
    EXPECT_FALSE(window.findChild<TfcLabel*>("OldLabel"));
    const QList<QWidget*> children = target->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0]->objectName(), "TavroPOS_Panel");
    EXPECT_EQ(children[0]->geometry().size(), target->contentsRect().size());
    auto* button = target->findChild<TfcShapeBtn*>("Button1");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Caption(), "Hi");
}

TEST_F(ReadIntoTest, LeavesThePanelAsItWasWhenThePageIsRefused)
{
    const QByteArray bytes = page({record("TfcShapeBtn", "B", {prop("Shape", ident("bsBogus"))})});
    EXPECT_THROW(readPageInto(write("bad.tpp", bytes), target), EStreamError);
    EXPECT_EQ(target->objectName(), "vpanel1");
    EXPECT_EQ(window.findChild<TfcLabel*>("OldLabel"), old);
    EXPECT_FALSE(window.findChild<QWidget*>("TavroPOS_Panel"));
}

TEST_F(ComponentIoTest, FindsPageFilesWithoutRegardToCase)
{
    write("default.tpp", page({}));
    EXPECT_EQ(findFileIgnoringCase(dir.path(), "Default.tpp"), dir.filePath("default.tpp"));
    EXPECT_EQ(findFileIgnoringCase(dir.path(), "DEFAULT.TPP"), dir.filePath("default.tpp"));
    EXPECT_EQ(findFileIgnoringCase(dir.path(), "other.tpp"), QString());
    write("Default.tpp", page({})); // an exact match wins
    EXPECT_EQ(findFileIgnoringCase(dir.path(), "Default.tpp"), dir.filePath("Default.tpp"));

    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QFile::remove("Default.tpp");
    EXPECT_EQ(resolvePagePath("DEFAULT.tpp"), "default.tpp");
    EXPECT_NO_THROW(readPageAsChild("Default.tpp", &window));
    QDir::setCurrent(here);
}

// A press counts only inside the drawn shape, as the receipt's scroll arrows need.
TEST(ShapeButtonHitTest, ClicksOnlyInsideTheShape)
{
    TfcShapeBtn button;
    button.resize(60, 60);
    button.setShape(bsTriangleUp);
    button.show();
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    auto click = [&](QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &press);
        QApplication::sendEvent(&button, &release);
    };
    click({3, 3}); // top-left corner, outside the triangle
    click({56, 4});
    EXPECT_EQ(clicks, 0);
    click({30, 45});
    EXPECT_EQ(clicks, 1);

    button.setShape(bsRect);
    click({3, 3});
    EXPECT_EQ(clicks, 2);
}

} // namespace
