#pragma once
// The presentation window: the keyboard and workstation pages with their films.

#include <QString>
#include <QWidget>

class CuePlayer;
class HotSpot;
class HoverTable;
class MediaPlayer;
class Picture;
class TextLabel;
class TitleBar;

namespace Presentations {
struct Presentation;
}

class PresentationWindow : public QWidget {
    Q_OBJECT
public:
    explicit PresentationWindow(QWidget* parent = nullptr);
    ~PresentationWindow() override;

    // The keyboard ("Klawiatura PC") or the workstation ("Stanowisko pracy")
    // of Presentations, at its first page. The caller shows the window.
    void open(const Presentations::Presentation& presentation);

    int pageIndex() const { return pageIndex_; } // counted from 0
    int lastPage() const { return lastPage_; }
    // "ed_1" or "ed_2": the page folder, relative to the program folder.
    const QString& pageFolder() const { return pageFolder_; }

signals:
    // The About icon was clicked.
    void aboutRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void createControls();
    void connectControls();
    void nextPage();     // one page forward
    void previousPage(); // one page back
    void step(int delta);
    void loadPage(); // loads the two pictures of page pageIndex_
    void showFilmButton(bool hasFilm);
    void closeFilm();

    void nextClicked();
    void previousClicked();
    void filmClicked();
    void backToMenuClicked();
    void nextHovered();
    void previousHovered();

    const Presentations::Presentation* presentation_ = nullptr;
    QString pageFolder_;
    int pageIndex_ = 0;
    int lastPage_ = 0;

    Picture* titleBarPicture_ = nullptr;
    TextLabel* title_ = nullptr;
    Picture* leftStrip_ = nullptr;
    TitleBar* titleBar_ = nullptr; // help, About and back to the menu
    Picture* navigationPanel_ = nullptr;
    Picture* textPicture_ = nullptr;
    Picture* illustration_ = nullptr;
    HotSpot* filmButton_ = nullptr;
    Picture* filmButtonHighlight_ = nullptr;
    Picture* filmButtonOff_ = nullptr;
    HotSpot* previous_ = nullptr;
    Picture* previousHighlight_ = nullptr;
    Picture* previousOff_ = nullptr;
    HotSpot* next_ = nullptr;
    Picture* nextHighlight_ = nullptr;
    Picture* nextOff_ = nullptr;
    CuePlayer* cues_ = nullptr;
    MediaPlayer* films_ = nullptr; // the page films
    HoverTable* hover_ = nullptr;
};
