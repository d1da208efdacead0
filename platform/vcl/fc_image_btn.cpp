// TfcImageBtn and its class table. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/fc_image_btn.h"

#include "platform/vcl/guard.h"
#include "platform/vcl/page_properties.h"
#include "platform/vcl/stream/stream_error.h"

#include <QPainter>

using namespace tavro::vcl;

TfcImageBtn::TfcImageBtn(QWidget* parent, const QString& name)
    : TControl<QAbstractButton>(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    resize(75, 25);
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TfcImageBtn::setCaption(const QString& caption)
{
    setText(caption);
    update();
}

void TfcImageBtn::loadPicture(const QByteArray& fileBytes)
{
    const QImage decoded = QImage::fromData(fileBytes);
    if (decoded.isNull())
        throw EPropertyError(QStringLiteral("The picture is not in a format that can be read"));
    QString className = pictureClassForFile(fileBytes);
    if (className.isEmpty())
        className = QStringLiteral("TBitmap");
    m_picture = {className, fileBytes};
    m_image = decoded;
    update();
}

QByteArray TfcImageBtn::ImageData() const
{
    if (m_picture.className.isEmpty())
        return {};
    return encodePictureData(m_picture.className, m_picture.fileBytes);
}

void TfcImageBtn::setImageData(const QByteArray& data)
{
    if (data.isEmpty()) {
        m_picture = {};
        m_image = {};
        update();
        return;
    }
    try {
        m_picture = decodePictureData(data);
    } catch (const EStreamError& e) {
        throw EPropertyError(e.Message());
    }
    m_image = QImage::fromData(m_picture.fileBytes);
    update();
}

void TfcImageBtn::Click()
{
    guarded([this] {
        if (OnClick)
            OnClick();
    });
}

QSize TfcImageBtn::sizeHint() const
{
    return m_image.isNull() ? QSize(75, 25) : m_image.size();
}

void TfcImageBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool pressed = isDown() || isChecked();
    const QRect area = rect().translated(pressed ? QPoint(1, 1) : QPoint());
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, m_image);
    } else {
        painter.fillRect(rect(), palette().color(backgroundRole()));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (!isEnabled())
        painter.fillRect(rect(), QColor(255, 255, 255, 110));
    if (!text().isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area.adjusted(2, 2, -2, -2),
                         Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextWordWrap, text());
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

namespace {

QList<TPropertyInfo> imageButtonProperties()
{
    using namespace tavro::vcl::props;
    TPropertyInfo caption
        = string<TfcImageBtn>("Caption", &TfcImageBtn::Caption, &TfcImageBtn::setCaption);
    TPropertyInfo image;
    image.name = "Image.Data";
    image.kind = TPropertyKind::Binary;
    image.get
        = [](const QWidget& w) { return QVariant(static_cast<const TfcImageBtn&>(w).ImageData()); };
    image.set = [](QWidget& w, const QVariant& v) {
        static_cast<TfcImageBtn&>(w).setImageData(v.toByteArray());
    };
    return rows(tag<TfcImageBtn>(), left(), top(), width(), height(), kept("Cursor"), hint(),
                kept("HelpContext"), kept("Action"), kept("Anchors"), constraints(),
                kept("AllowAllUp"), kept("Cancel"), caption, color(clBtnFaceValue, false),
                kept("Default"), kept("DitherColor"), kept("DitherStyle"), kept("DragCursor"),
                kept("DragKind"), kept("DragMode"), kept("Down"), font(), enabled(),
                kept("ExtImage"), kept("ExtImageDown"), kept("Glyph.Data"), kept("GroupIndex"),
                image, kept("ImageDown.Data"), kept("Kind"), kept("Layout"), kept("Margin"),
                kept("ModalResult"), kept("NumGlyphs"), kept("Offsets.*"), kept("Options"),
                kept("ParentClipping"), parentFont(), kept("ParentShowHint"), kept("PopupMenu"),
                kept("RespectPalette"), kept("ShadeColors.*"), kept("ShadeStyle"), kept("ShowHint"),
                kept("SmoothFont"), kept("Style"), kept("Spacing"), tabOrder(), tabStop(true),
                kept("TextOptions.*"), kept("TransparentColor"), visible());
}

} // namespace

const TClassInfo& TfcImageBtn::classInfo()
{
    static const TClassInfo info = [] {
        TClassInfo c;
        c.className = "TfcImageBtn";
        c.metaObject = &TfcImageBtn::staticMetaObject;
        c.create = [](QWidget* parent) -> QWidget* { return new TfcImageBtn(parent); };
        c.ownProperties = imageButtonProperties();
        return c;
    }();
    return info;
}
