#include "media/filmview.h"

#include <QPainter>

FilmView::FilmView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FilmView::clear()
{
    image_ = QImage();
    update();
}

void FilmView::showImage(QImage image)
{
    if (image.isNull())
        return; // an empty frame or one we cannot read: the last picture stays
    image_ = std::move(image);
    update();
}

void FilmView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (image_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(rect().center());
    // The margins left and right or above and below the picture.
    const QRegion margins = QRegion(rect()).subtracted(target);
    for (const QRect& margin : margins)
        painter.fillRect(margin, Qt::black);
    if (fitted != image_.size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
}
