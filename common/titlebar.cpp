/*
 * Places the highlights and hot spots on the window and connects the clicks. Each click plays the
 * cue first; help is then answered here, while the other two go out as signals. The window is this
 * object's parent, so the object is deleted with it.
 */
#include "common/titlebar.h"

#include "common/controls.h"
#include "common/help.h"
#include "media/cueplayer.h"

namespace {

const QString kClickCue = QStringLiteral("klik1");

Picture* highlight(QWidget* window, const Place& place, const QString& design)
{
    auto* picture = placeControl<Picture>(window, place);
    picture->setDesign(design);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->hide();
    return picture;
}

} // namespace

// Fields are initialised in the order the header declares them, so the highlights are placed
// before the hot spots. `cues` is kept by reference and must outlive this object's last click.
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
