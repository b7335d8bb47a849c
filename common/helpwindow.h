#pragma once
// The course's help window: the pages of orbika.hlp in a browser with
// contents, back and forward buttons. One window for the whole program.

#include <QHash>
#include <QTextBrowser>
#include <QWidget>

class QPushButton;

// A browser whose pages come from the help file instead of the disk.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent);
    void setPages(QHash<QString, QString> pages) { pages_ = std::move(pages); }
    QVariant loadResource(int type, const QUrl& name) override;

private:
    // Markdown paragraphs arrive without spacing; give the page air.
    void spaceBlocks();

    QHash<QString, QString> pages_;
};

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    static HelpWindow* instance();

    // Reads orbika.hlp from the program folder and shows its contents page;
    // false, with nothing shown, when the file is missing or holds no page.
    bool openContents();
    HelpBrowser* browser() const { return browser_; }
    QString contentsPage() const { return contentsPage_; }

private:
    HelpWindow();

    HelpBrowser* browser_ = nullptr;
    QPushButton* contentsButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* forwardButton_ = nullptr;
    QString contentsPage_;
};
