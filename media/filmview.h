#pragma once
// The picture of a playing film: a plain widget that receives the decoded
// frames and paints each one into its rectangle, the aspect ratio kept and the
// margins black, the way a video window shows a film. Painting with the
// window's own painter needs no graphics context, so a film leaves nothing
// big resident behind it, and the frames show in any screen grab.

#include <QImage>
#include <QWidget>

class FilmView : public QWidget {
    Q_OBJECT
public:
    explicit FilmView(QWidget* parent);

    // Shows a picture decoded elsewhere; a null one leaves the last picture.
    void showImage(QImage image);
    // Forgets the last frame: the rectangle is black until the next one.
    void clear();
    const QImage& currentImage() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};
