// TfcImageBtn: the picture button of the page controls. Its Image holds the picture
// file's own bytes (JPEG, PNG, BMP ...), decoded through Qt's image I/O for drawing and
// written back unchanged; a Caption is drawn over it. Part of the forms-on-Qt layer
// (platform/vcl).
#pragma once

#include "platform/vcl/class_registry.h"
#include "platform/vcl/control.h"
#include "platform/vcl/stream/picture_data.h"

#include <QAbstractButton>
#include <QImage>

#include <functional>

class TfcImageBtn : public TControl<QAbstractButton>
{
    Q_OBJECT

public:
    explicit TfcImageBtn(QWidget* parent = nullptr, const QString& name = {});

    static const TClassInfo& classInfo();

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);

    // The picture as a graphic class and file; empty when there is none.
    const PictureData& Picture() const { return m_picture; }
    // A picture file's bytes; the graphic class follows the content. Throws
    // EPropertyError when Qt cannot decode it.
    void loadPicture(const QByteArray& fileBytes);
    // The picture as the stream's property data (class name, length, file), and
    // back; empty data clears it. Data that cannot be decoded is kept (and written
    // back) but shows no picture.
    QByteArray ImageData() const;
    void setImageData(const QByteArray& data);
    const QImage& image() const { return m_image; }

    void Click();
    std::function<void()> OnClick;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureData m_picture;
    QImage m_image;
};
