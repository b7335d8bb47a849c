#pragma once
// The building blocks of the painted screens: pictures, transparent hot spots,
// outline shapes and vertical gauges. Each keeps its designer name as its
// objectName so handlers and tests can find it.

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <future>
#include <memory>

class QRect;
class QTextLayout;

// What pictures, hot spots and text labels share: a fixed place, the designer
// name as objectName, a transparent background, and a left click and pointer
// movement reported as signals.
class ClickableLabel : public QLabel {
    Q_OBJECT
signals:
    void clicked();
    // The same left press with its time on the window system's clock (ms),
    // for a control that tells a double click from two clicks.
    void clickedAt(quint64 timestampMs);
    void hovered();

protected:
    ClickableLabel(QWidget* parent, const QString& name, const QRect& geometry);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// A picture control. Stretched pictures fill the control; others keep their size.
class Picture : public ClickableLabel {
    Q_OBJECT
public:
    Picture(QWidget* parent, const QString& name, const QRect& geometry, bool stretch = true);
    // Loads a file of the program folder; a missing or unreadable file is an IoError.
    void loadFile(const QString& relativeName);
    // Shows a picture that is part of the window's design (compiled in). It is
    // decoded when the picture is first shown or asked for: windows that are
    // never opened cost no time at start and no memory.
    void setDesign(const QString& resourceName);
    // Starts decoding the design picture on another thread at once, so that
    // its first showing only takes the finished picture: for a large picture
    // that must be on screen quickly once asked for.
    void decodeAhead();
    const QString& loadedFile() const { return loadedFile_; }

    // QLabel's own, aware of a design picture still to be decoded.
    QPixmap pixmap() const;
    void setPixmap(const QPixmap& pixmap);
    void setMovie(QMovie* movie);
    void clear();

protected:
    // Drawn in full colour also while the window is disabled behind the
    // message window: the learner reads the result on it meanwhile.
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void decodeDesign() const;
    void updateOpaque();

    QString loadedFile_;
    mutable QString pendingDesign_;
    // The picture decodeAhead is decoding, for the device pixel ratio it chose by.
    mutable std::future<QImage> ahead_;
    qreal aheadRatio_ = 1;
};

// An invisible button over a painted caption: hand pointer, hint as tooltip.
class HotSpot : public ClickableLabel {
    Q_OBJECT
public:
    HotSpot(QWidget* parent, const QString& name, const QRect& geometry, const QString& hint = {});
};

// A transparent text label with a fixed place and font.
class TextLabel : public ClickableLabel {
    Q_OBJECT
public:
    TextLabel(QWidget* parent, const QString& name, const QRect& geometry, int pixelSize,
              bool bold = false, const QString& family = QStringLiteral("Arial"));
    ~TextLabel() override;

protected:
    // Keeps the text colour while the window is disabled behind the message window.
    void changeEvent(QEvent* event) override;
    // A plain one-line text is laid out once per text and drawn from that
    // layout, exactly as the label itself would draw it: the text lines of a
    // drill repaint at every key, and shaping the text anew each time was
    // most of the key's cost.
    void paintEvent(QPaintEvent* event) override;

private:
    bool drawsOwnLayout() const;

    std::unique_ptr<QTextLayout> layout_;
    QString laidOutText_;
    QFont laidOutFont_;
};

// A rounded outline (key outlines) or a filled rectangle (the exercise board).
class Shape : public QWidget {
    Q_OBJECT
public:
    Shape(QWidget* parent, const QString& name, const QRect& geometry);
    void setPen(const QColor& colour, int width);
    void setRounded(bool rounded);
    void setBrush(const QColor& colour, Qt::BrushStyle style);
    Qt::BrushStyle brushStyle() const { return brushStyle_; }
    QColor brushColour() const { return brushColour_; }
    QColor penColour() const { return penColour_; }
    int penWidth() const { return penWidth_; }
    // An unlit shape stays shown but draws nothing. The exercise screen lights
    // and puts out its key outlines at every key this way: showing a control
    // under the pointer makes Qt ask the X server where the pointer is, a round
    // trip per key that an update of the same pixels does not cost.
    void setLit(bool lit);
    bool isLit() const { return lit_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintShape(QPainter& painter) const;

    bool lit_ = true;
    // A rounded shape as painted once, copied at every showing: stroking its
    // antialiased corners anew each time a key outline lights up cost more
    // than the rest of the key's repaint.
    QPixmap painted_;
    QColor penColour_ = Qt::black;
    int penWidth_ = 1;
    bool rounded_ = false;
    QColor brushColour_ = Qt::white;
    Qt::BrushStyle brushStyle_ = Qt::NoBrush;
};

// A vertical bar filling from the bottom: progress over a silver ground.
class Gauge : public QWidget {
    Q_OBJECT
public:
    Gauge(QWidget* parent, const QString& name, const QRect& geometry, const QColor& fill);
    void setMaxValue(int maxValue);
    void setProgress(int progress);
    int maxValue() const { return maxValue_; }
    int progress() const { return progress_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int fillHeight() const;

    QColor fill_;
    int maxValue_ = 100;
    int progress_ = 0;
};

// A picture file of the program folder; a missing or unreadable file is an IoError.
// On a screen whose device pixel ratio is above 1 its sharp copy is taken when
// there is one (a picture of twice the pixels at ratio 2).
QImage loadProgramImage(const QString& relativeName, qreal devicePixelRatio = 1);

// Shows or hides a control only when its visibility actually changes.
void setShown(QWidget* widget, bool shown);

// Places a window in the middle of its screen.
void centreOnScreen(QWidget* window);
