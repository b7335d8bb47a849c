#pragma once
// The icons at the right end of a course screen's title bar: help, About and
// back to the menu, each a hot spot over the painted icon with its highlight
// picture beside it. A click plays the screen's click cue; help opens the help
// window here, About and back are the screen's to answer. And the title row a
// small dialog draws itself where the window system would not give it a title
// bar with only a close box (see setUpFramedWindow).

#include "common/dialogtitlelayout.h"
#include "common/place.h"

#include <QObject>
#include <QString>
#include <QWidget>

class CuePlayer;
class HotSpot;
class Picture;
class QWidget;

class TitleBar : public QObject {
    Q_OBJECT
public:
    // The places of the screen's layout table: a hot spot and its highlight each.
    struct Places {
        Place help;
        Place helpHighlight;
        Place about;
        Place aboutHighlight;
        Place back;
        Place backHighlight;
    };

    // Puts the hot spots and the hidden highlights on `window` at their
    // places (they are the window's own controls, found by their designer
    // names); the highlights show the designs help_hi.png, about_hi.png and
    // menu_hi.png of `designFolder`, lie under the hot spots and let the
    // pointer through. `cues` plays the click.
    TitleBar(QWidget* window, const Places& places, const QString& designFolder, CuePlayer& cues);

    HotSpot* help() const { return help_; }
    HotSpot* about() const { return about_; }
    HotSpot* back() const { return back_; }
    // For the screen's hover table.
    Picture* helpHighlight() const { return helpHighlight_; }
    Picture* aboutHighlight() const { return aboutHighlight_; }
    Picture* backHighlight() const { return backHighlight_; }

signals:
    // The About icon was clicked, after the click cue.
    void aboutRequested();
    // The back icon was clicked, after the click cue: the screen tidies up and closes.
    void backRequested();

private:
    void helpClicked();

    CuePlayer& cues_;
    Picture* helpHighlight_;
    Picture* aboutHighlight_;
    Picture* backHighlight_;
    HotSpot* help_;
    HotSpot* about_;
    HotSpot* back_;
};

// The title row itself, in the look of the screens' title bars: white bold
// title on the menu's teal, the close icon yellow while pointed at. A press on
// the row hands the window to the window system to move it along with the
// pointer; the close box closes the window, as a window manager's close box does.
class DialogTitleRow : public QWidget {
    Q_OBJECT
public:
    // At the top of `window`, as wide as the window is now.
    explicit DialogTitleRow(QWidget& window);

    HotSpot* closeBox() const { return closeBox_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    HotSpot* closeBox_;
};
