/*
 * Paints the pictures, text labels, outlines and bars of the screens and reports left clicks and
 * pointer movement as signals. Program pictures come from disk and fail with an IoError, while
 * design pictures are decoded on first need: setDesign records a name, decodeAhead may start a
 * worker on it, and decodeDesign, reached by showing, painting or asking for the pixmap, takes the
 * worker's result or decodes on the spot. Calls that replace the picture drop both name and result
 * first, so a late decode can't overwrite the new one. Text layouts and rounded outlines are kept
 * between repaints until what they were made from changes.
 */
#include "common/controls.h"

#include "common/hidpi.h"
#include "common/ioerror.h"
#include "common/programfolder.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <QImageReader>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>

ClickableLabel::ClickableLabel(QWidget* parent, const QString& name, const QRect& geometry) : QLabel(parent)
{
    setObjectName(name);
    setGeometry(geometry);
    // Without tracking, Qt sends move events only while a button is held, and hovered() would stay
    // silent for a pointer just passing over.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

// QLabel's own handler is not called, so the event stays accepted and a press of any button stops
// here instead of going on to the parent. Handlers of clickedAt run before those of clicked.
void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit clickedAt(event->timestamp());
        emit clicked();
    }
}

void ClickableLabel::mouseMoveEvent(QMouseEvent*)
{
    emit hovered();
}

Picture::Picture(QWidget* parent, const QString& name, const QRect& geometry, bool stretch)
    : ClickableLabel(parent, name, geometry)
{
    setScaledContents(stretch);
}

QImage loadProgramImage(const QString& relativeName, qreal devicePixelRatio)
{
    if (Hidpi::wantsSharp(devicePixelRatio)) {
        QImage sharp(ProgramFolder::file(Hidpi::sharpProgramFile(relativeName)));
        if (!sharp.isNull()) {
            // The ratio makes twice the pixels take the same place: a sharp copy of 400x300 counts
            // as 200x150. A sharp copy that can't be read is passed over silently; failing to read
            // the ordinary file below is the error.
            sharp.setDevicePixelRatio(2);
            return sharp;
        }
    }
    const QString path = ProgramFolder::file(relativeName);
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        const QString reason = QFileInfo::exists(path)
                                   ? QStringLiteral("Nie można odczytać obrazu (%1).").arg(reader.errorString())
                                   : QStringLiteral("Brak pliku obrazu.");
        // The name is copied because replace() changes the string it is called on; the message
        // shows it with forward slashes.
        throw IoError(QString(relativeName).replace(QLatin1Char('\\'), QLatin1Char('/')), reason);
    }
    return image;
}

// An IoError leaves before anything is changed, so the previous picture and its name stay. An
// unstretched control takes the picture's size in logical pixels, not in image pixels.
void Picture::loadFile(const QString& relativeName)
{
    const QImage image = loadProgramImage(relativeName, devicePixelRatioF());
    setPixmap(QPixmap::fromImage(image));
    if (!hasScaledContents())
        resize(image.deviceIndependentSize().toSize());
    loadedFile_ = relativeName;
}

namespace {

// Design pictures are PNG files: read as such, without first loading every
// image format plugin (and the libraries behind them) to ask whether it reads
// PNG.
bool readDesign(QImage& image, const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read(&image);
}

// A picture with an alpha channel but no transparent pixel in the opaque
// format that QPixmap would turn it into on the GUI thread.
QImage withoutUnusedAlpha(QImage image)
{
    // Other formats go back as they are, a null image from a failed read included. The scan ends
    // at the first pixel that isn't fully opaque. The RGB32 result has no alpha channel, which is
    // what updateOpaque tests for.
    if (image.format() != QImage::Format_ARGB32)
        return image;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return image;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// A design picture as the screen wants it: the sharp copy where the screen
// shows those and it exists, else the ordinary one.
QImage decodeDesignImage(const QString& resourceName, qreal devicePixelRatio)
{
    QImage design;
    if (Hidpi::wantsSharp(devicePixelRatio) &&
        readDesign(design, QStringLiteral(":/design/") + Hidpi::sharpDesign(resourceName)))
        design.setDevicePixelRatio(2);
    else
        readDesign(design, QStringLiteral(":/design/") + resourceName);
    // If neither copy can be read the image is still null here, and the picture ends up blank
    // without an error.
    return withoutUnusedAlpha(std::move(design));
}

} // namespace

void Picture::setDesign(const QString& resourceName)
{
    QLabel::clear();
    // A result decoded for the previous name must not be taken for the new one. Letting go of a
    // std::async future waits for its thread, so this line can block until that decode is done.
    ahead_ = {};
    pendingDesign_ = resourceName;
    updateOpaque();
    // A visible picture gets no further show event to trigger the decoding, so it is done now.
    if (isVisible())
        decodeDesign();
}

void Picture::decodeAhead()
{
    if (pendingDesign_.isEmpty() || ahead_.valid())
        return;
    aheadRatio_ = devicePixelRatioF();
    // std::async copies the name and the ratio, so the worker reads no member of this widget. It
    // yields a QImage because a QPixmap belongs to the GUI thread.
    ahead_ = std::async(std::launch::async, decodeDesignImage, pendingDesign_, aheadRatio_);
}

// Const because pixmap() needs it; the name and the future are mutable for that reason. An empty
// name means there is nothing left to decode, which makes repeated calls cheap.
void Picture::decodeDesign() const
{
    if (pendingDesign_.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    QImage design;
    // Decoded ahead for a screen that wants the same copy: taken as it is.
    if (ahead_.valid() && Hidpi::wantsSharp(aheadRatio_) == Hidpi::wantsSharp(ratio))
        design = ahead_.get();
    // Does nothing after get(), which already emptied the future. Otherwise it discards a copy
    // chosen for another kind of screen, for example when the window has moved since decodeAhead,
    // and the right copy is decoded below.
    ahead_ = {};
    if (design.isNull())
        design = decodeDesignImage(pendingDesign_, ratio);
    // Has to come before updateOpaque, which counts a picture with a pending name as showing
    // nothing.
    pendingDesign_.clear();
    // Decoding late changes nothing a caller can observe.
    auto* self = const_cast<Picture*>(this);
    self->QLabel::setPixmap(QPixmap::fromImage(std::move(design)));
    self->updateOpaque();
}

// Asks QLabel for the pixmap, since Picture::pixmap() would decode the design and undo the delay.
// The attribute promises Qt that each pixel gets painted, so it has to be worked out again after
// every change of content; a movie is treated as not opaque.
void Picture::updateOpaque()
{
    // A stretched picture without transparent pixels covers every pixel of the
    // control: what lies beneath need not be painted when a part of it repaints.
    const QPixmap shown = movie() || pendingDesign_.size() ? QPixmap() : QLabel::pixmap();
    setAttribute(Qt::WA_OpaquePaintEvent, hasScaledContents() && !shown.isNull() && !shown.hasAlphaChannel());
}

QPixmap Picture::pixmap() const
{
    decodeDesign();
    return QLabel::pixmap();
}

// QLabel's setPixmap, setMovie and clear are not virtual: a call through a QLabel pointer misses
// these versions, and a design name still pending would then replace the new content at the next
// showing.
void Picture::setPixmap(const QPixmap& pixmap)
{
    ahead_ = {};
    pendingDesign_.clear();
    QLabel::setPixmap(pixmap);
    updateOpaque();
}

void Picture::setMovie(QMovie* movie)
{
    ahead_ = {};
    pendingDesign_.clear();
    QLabel::setMovie(movie);
    updateOpaque();
}

void Picture::clear()
{
    ahead_ = {};
    pendingDesign_.clear();
    QLabel::clear();
    updateOpaque();
}

void Picture::showEvent(QShowEvent* event)
{
    decodeDesign();
    QLabel::showEvent(event);
}

void Picture::paintEvent(QPaintEvent* event)
{
    // Goes past this only when disabled with something to draw, because QLabel would grey a
    // disabled pixmap through the style. The drawing below puts an unstretched picture at the top
    // left, whatever the label's alignment.
    if (isEnabled() || (!movie() && pixmap().isNull())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QPixmap shown = movie() ? movie()->currentPixmap() : pixmap();
    if (hasScaledContents())
        painter.drawPixmap(contentsRect(), shown);
    else
        painter.drawPixmap(contentsRect().topLeft(), shown);
}

HotSpot::HotSpot(QWidget* parent, const QString& name, const QRect& geometry, const QString& hint)
    : ClickableLabel(parent, name, geometry)
{
    setCursor(Qt::PointingHandCursor);
    if (!hint.isEmpty())
        setToolTip(hint);
}

TextLabel::TextLabel(QWidget* parent, const QString& name, const QRect& geometry, int pixelSize, bool bold,
                     const QString& family)
    : ClickableLabel(parent, name, geometry)
{
    QFont font(family);
    // Pixels rather than points, so the size does not follow the screen's DPI setting.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    setFont(font);
}

// Defined here, where QTextLayout is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TextLabel::~TextLabel() = default;

// The format has to be set to PlainText explicitly: a label left at QLabel's default, AutoText, is
// drawn by QLabel.
bool TextLabel::drawsOwnLayout() const
{
    // What QLabel draws as one line of plain text through the style, with no
    // frame, margin, mnemonic or style sheet in the way.
    return textFormat() == Qt::PlainText && !wordWrap() && !buddy() && margin() == 0 && frameWidth() == 0 &&
           !testAttribute(Qt::WA_StyleSheet) && !text().isEmpty() && !text().contains(QLatin1Char('\n')) &&
           !text().isRightToLeft();
}

void TextLabel::paintEvent(QPaintEvent* event)
{
    if (!drawsOwnLayout()) {
        layout_.reset();
        QLabel::paintEvent(event);
        return;
    }
    // Only text and font decide the layout. Alignment, size and colour are applied at each paint,
    // so changing them needs no new one.
    if (!layout_ || laidOutText_ != text() || laidOutFont_ != font()) {
        laidOutText_ = text();
        laidOutFont_ = font();
        layout_ = std::make_unique<QTextLayout>(laidOutText_, laidOutFont_, this);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout_->setTextOption(option);
        layout_->setCacheEnabled(true);
        layout_->beginLayout();
        QTextLine line = layout_->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout_->endLayout();
    }
    const QTextLine line = layout_->lineAt(0);
    const QRectF box = contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    const qreal height = line.ascent() + line.descent();
    qreal yoff = 0;
    if (align & Qt::AlignBottom)
        yoff = box.height() - height;
    else if (align & Qt::AlignVCenter)
        yoff = (box.height() - height) / 2;
    const qreal advance = line.horizontalAdvance();
    qreal xoff = 0;
    if (align & Qt::AlignRight)
        xoff = box.width() - advance;
    else if (align & Qt::AlignHCenter)
        xoff = (box.width() - advance) / 2;

    QPainter painter(this);
    QPalette::ColorGroup group = QPalette::Active;
    if (!isEnabled())
        group = QPalette::Disabled;
    else if (!isActiveWindow())
        group = QPalette::Inactive;
    painter.setPen(QPen(palette().brush(group, foregroundRole()), 1));
    const QRectF bounds(box.x() + xoff, box.y() + yoff, line.naturalTextWidth(), height);
    // Clips only a text that sticks out of the box: one 140 wide centred in 100 starts at -20 and
    // is cut at both ends.
    if (!box.contains(bounds))
        painter.setClipRect(box, Qt::IntersectClip);
    line.draw(&painter, QPointF(box.x() + xoff, box.y() + yoff));
}

void TextLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        QPalette pal = palette();
        const QColor active = pal.color(QPalette::Active, QPalette::WindowText);
        // setPalette sends another PaletteChange into this handler; the comparison finds the
        // colours equal on that second pass and ends the recursion.
        if (pal.color(QPalette::Disabled, QPalette::WindowText) != active) {
            pal.setColor(QPalette::Disabled, QPalette::WindowText, active);
            setPalette(pal);
        }
    }
    QLabel::changeEvent(event);
}

Shape::Shape(QWidget* parent, const QString& name, const QRect& geometry) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(geometry);
    // Presses and movement go to the control beneath, so an outline may lie over a hot spot.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setPen(const QColor& colour, int width)
{
    penColour_ = colour;
    penWidth_ = width;
    painted_ = QPixmap();
    update();
}

void Shape::setRounded(bool rounded)
{
    rounded_ = rounded;
    painted_ = QPixmap();
    update();
}

void Shape::setBrush(const QColor& colour, Qt::BrushStyle style)
{
    brushColour_ = colour;
    brushStyle_ = style;
    painted_ = QPixmap();
    update();
}

void Shape::setLit(bool lit)
{
    if (lit_ == lit)
        return;
    // The cached drawing is kept: being lit or not doesn't change how the shape looks.
    lit_ = lit;
    update();
}

void Shape::resizeEvent(QResizeEvent* event)
{
    painted_ = QPixmap();
    QWidget::resizeEvent(event);
}

void Shape::paintEvent(QPaintEvent*)
{
    if (!lit_)
        return;
    QPainter painter(this);
    if (!rounded_) {
        paintShape(painter);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Only a missing pixmap or another pixel ratio is noticed here, so whatever else alters the
    // look (pen, brush, rounding, size) has to empty painted_ itself. A 40x30 shape at ratio 1.5
    // is painted into 60x45 pixels.
    if (painted_.isNull() || painted_.devicePixelRatio() != ratio) {
        QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter onImage(&image);
        paintShape(onImage);
        // The painter must finish before the image it draws on is moved away.
        onImage.end();
        painted_ = QPixmap::fromImage(std::move(image));
    }
    painter.drawPixmap(0, 0, painted_);
}

void Shape::paintShape(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, rounded_);
    // The fill covers the whole rectangle, the corners of a rounded shape too. A pattern leaves
    // gaps between its strokes, hence the white laid under it.
    if (brushStyle_ != Qt::NoBrush) {
        if (brushStyle_ != Qt::SolidPattern)
            painter.fillRect(rect(), Qt::white);
        painter.fillRect(rect(), QBrush(brushColour_, brushStyle_));
    }
    // Width 0 means no outline; passed on to Qt, it would draw a one-pixel line.
    if (penWidth_ > 0) {
        QPen pen(penColour_, penWidth_);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so half its width would fall outside the control. At width
        // 3 in 40x30 the path is 37x27 from (1.5, 1.5), and its outer edge meets the border.
        const qreal inset = penWidth_ / 2.0;
        const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        if (rounded_)
            painter.drawRoundedRect(box, 6, 6);
        else
            painter.drawRect(box);
    }
}

Gauge::Gauge(QWidget* parent, const QString& name, const QRect& geometry, const QColor& fill)
    : QWidget(parent), fill_(fill)
{
    setObjectName(name);
    setGeometry(geometry);
    // The bar paints every pixel of its control.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Gauge::setMaxValue(int maxValue)
{
    maxValue_ = maxValue;
    update();
}

void Gauge::setProgress(int progress)
{
    const int before = fillHeight();
    progress_ = progress;
    // Most key presses move the bar by less than a pixel: repaint only when it
    // shows, and only the rows that change colour.
    const int after = fillHeight();
    // The bar grows from the bottom, so the changed rows start at the higher of the two tops. At
    // height 200 and maximum 100, going from 50 to 53 raises the fill from 100 to 106 and repaints
    // 6 rows from y = 94; going back repaints the same rows.
    if (after != before)
        update(0, height() - std::max(before, after), width(), std::abs(after - before));
}

// Rounds down: at height 50 and maximum 150, progress 2 gives 0 rows and 3 gives 1. The early
// return guards the division and the clamp, whose bounds must be in order. The product is 64-bit
// because 200 rows times 20000000 exceeds an int. Only this result is clamped; progress() returns
// the value as set.
int Gauge::fillHeight() const
{
    if (maxValue_ <= 0)
        return 0;
    const int clamped = std::clamp(progress_, 0, maxValue_);
    return static_cast<int>(static_cast<qint64>(height()) * clamped / maxValue_);
}

void Gauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(192, 192, 192));
    const int h = fillHeight();
    painter.fillRect(QRect(0, height() - h, width(), h), fill_);
}

void setShown(QWidget* widget, bool shown)
{
    // isHidden rather than isVisible: a control in a window not yet open isn't visible although
    // nobody hid it, and a request to hide it would be skipped.
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

void centreOnScreen(QWidget* window)
{
    // Uses the window's current size, so size it first. An 800x600 window on a 1920x1080 screen
    // that starts at x = 1920 moves to (2480, 240). Without a screen it stays where it is.
    if (const QScreen* screen = window->screen())
        window->move(screen->geometry().center() - window->rect().center());
}
