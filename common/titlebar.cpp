/*
 * Wires up the clickable icons of a screen's title bar and paints the title row of a dialog that
 * draws its own. Each icon click plays the cue first, then opens help or emits a signal for the
 * screen to answer. The highlights are only created here, hidden; showing them is left to whoever
 * takes them through the getters. The dialog row stores neither title nor hover state: an event
 * filter asks for a repaint, and painting reads both afresh.
 */
#include "common/titlebar.h"

#include "art/style.h"
#include "common/controls.h"
#include "common/help.h"
#include "media/cueplayer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

const QString kClickCue = QStringLiteral("klik1");
constexpr int kDialogTitlePixels = 14;
constexpr int kShadowHeight = 2; // the soft line under the screens' title bands too

Picture* highlight(QWidget* window, const Place& place, const QString& design)
{
    auto* picture = placeControl<Picture>(window, place);
    picture->setDesign(design);
    // A highlight can be wider than its hot spot: on the exercise screen help's spans x 663..689,
    // the spot 664..688. Without this the extra columns would catch the pointer.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->hide();
    return picture;
}

} // namespace

// Members initialise in the header's declaration order, highlights before hot spots, and later
// siblings stack on top. `cues` is kept by reference, so it must outlive this object.
TitleBar::TitleBar(QWidget* window, const Places& places, const QString& designFolder, CuePlayer& cues)
    : QObject(window),
      cues_(cues),
      helpHighlight_(highlight(window, places.helpHighlight, designFolder + QStringLiteral("/help_hi.png"))),
      aboutHighlight_(highlight(window, places.aboutHighlight, designFolder + QStringLiteral("/about_hi.png"))),
      backHighlight_(highlight(window, places.backHighlight, designFolder + QStringLiteral("/menu_hi.png"))),
      help_(placeControl<HotSpot>(window, places.help, QStringLiteral("Pomoc"))),
      about_(placeControl<HotSpot>(window, places.about, QStringLiteral("O programie"))),
      back_(placeControl<HotSpot>(window, places.back, QStringLiteral("Menu główne")))
{
    connect(help_, &HotSpot::clicked, this, &TitleBar::helpClicked);
    connect(about_, &HotSpot::clicked, this, [this] {
        cues_.play(kClickCue);
        emit aboutRequested();
    });
    connect(back_, &HotSpot::clicked, this, [this] {
        cues_.play(kClickCue);
        emit backRequested();
    });
}

void TitleBar::helpClicked()
{
    cues_.play(kClickCue);
    OpenHelpContents();
}

DialogTitleRow::DialogTitleRow(QWidget& window)
    : QWidget(&window),
      window_(window),
      closeBox_(placeControl<HotSpot>(this, DialogTitleLayout::closeBox(window.width()), QStringLiteral("Zamknij")))
{
    setObjectName(QStringLiteral("DialogTitleRow"));
    // The width is read once, so the window needs its final size before the row is made.
    setGeometry(0, 0, window.width(), DialogTitleLayout::kHeight);
    // Qt no longer clears the background, so paintEvent must cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(closeBox_, &HotSpot::clicked, &window, &QWidget::close);
    closeBox_->installEventFilter(this);
    window.installEventFilter(this);
}

bool DialogTitleRow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((watched == closeBox_ && (type == QEvent::Enter || type == QEvent::Leave)) ||
        (watched == &window_ && type == QEvent::WindowTitleChange))
        update();
    // The base class answers false, so watched events still reach their widgets.
    return QWidget::eventFilter(watched, event);
}

void DialogTitleRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The band's shadow inside the row: the content below keeps all its pixels.
    p.fillRect(rect(), palette().window());
    Style::titleBar(p, width(), Style::kTitleTeal, height() - kShadowHeight);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(Style::sans(kDialogTitlePixels, true));
    p.setPen(Style::kWhite);
    const QRect title = DialogTitleLayout::title(width());
    // A title too long for its place ends in an ellipsis.
    Style::text(p, title, Qt::AlignLeft | Qt::AlignVCenter,
                p.fontMetrics().elidedText(window_.windowTitle(), Qt::ElideRight, title.width()));
    Style::icon(p, closeBox_->geometry(), Style::Icon::Close, closeBox_->underMouse());
}

void DialogTitleRow::mousePressEvent(QMouseEvent* event)
{
    // Where the window system moves no windows for a client (or refuses this
    // once), the row simply stays: the window can still be closed and used.
    if (event->button() == Qt::LeftButton && window_.windowHandle())
        window_.windowHandle()->startSystemMove();
}
