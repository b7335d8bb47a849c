// The help window on the built orbika.hlp: the contents page first, links
// between pages, back and contents buttons; a missing or foreign file shows
// nothing.

#include "common/application.h"
#include "common/help.h"
#include "common/helpwindow.h"
#include "support/testfolder.h"

#include <QPushButton>
#include <QtTest>

namespace {
// Exercises the one shared help window from outside, through its browser and through its two
// buttons, which are looked up here by their visible Polish text. One test walks between the pages
// and checks which page each step lands on and whether the back button is enabled. The other takes
// its cases from a data function and checks that a file the window can't use leaves it hidden.
// Both work on the same HelpWindow::instance(), so what one test leaves behind is there for the
// next.
QPushButton* button(const QString& text)
{
    for (QPushButton* b : HelpWindow::instance()->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    // The tests use the result without a null check, so a caption changed in the window has to be
    // changed in them too.
    return nullptr;
}
} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and after each data row, so a window left
    // visible by one can't pass for one shown by the next.
    void cleanup() { HelpWindow::instance()->hide(); }
    void opensOnTheContentsAndFollowsLinks();
    void unusableFileShowsNothing_data();
    void unusableFileShowsNothing();
};

void HelpWindowTest::opensOnTheContentsAndFollowsLinks()
{
    TestFolder folder({"orbika.hlp"});
    OpenHelpContents();
    HelpWindow* help = HelpWindow::instance();
    QVERIFY(help->isVisible());
    HelpBrowser* browser = help->browser();
    QCOMPARE(browser->source().fileName(), QStringLiteral("spis.md"));
    QVERIFY(browser->toPlainText().startsWith(QStringLiteral("Pomoc – spis treści")));
    // Nothing has been visited before the contents, so there is no page to go back to.
    QVERIFY(!button(QStringLiteral("Wstecz"))->isEnabled());

    // A link of the contents page, resolved the way a click resolves it.
    browser->setSource(browser->source().resolved(QUrl(QStringLiteral("ocena.md"))));
    // The word stands in the text of the page, which shows that the page was loaded and not only
    // that the address changed.
    QVERIFY(browser->toPlainText().contains(QStringLiteral("niedostateczny")));
    QVERIFY(button(QStringLiteral("Wstecz"))->isEnabled());

    button(QStringLiteral("Wstecz"))->click();
    QCOMPARE(browser->source().fileName(), QStringLiteral("spis.md"));
    // Two pages away from the contents, the buttons can be told apart: back would lead to gra.md,
    // the contents button to spis.md.
    browser->setSource(QUrl(QStringLiteral("gra.md")));
    browser->setSource(QUrl(QStringLiteral("konfiguracja.md")));
    button(QStringLiteral("Spis treści"))->click();
    QCOMPARE(browser->source().fileName(), QStringLiteral("spis.md"));

    // Opening again starts from the contents with a fresh history, and the
    // contents button still leads there.
    browser->setSource(QUrl(QStringLiteral("lekcje.md")));
    OpenHelpContents();
    QCOMPARE(browser->source().fileName(), QStringLiteral("spis.md"));
    QVERIFY(!button(QStringLiteral("Wstecz"))->isEnabled());
    browser->setSource(QUrl(QStringLiteral("menu.md")));
    button(QStringLiteral("Spis treści"))->click();
    QCOMPARE(browser->source().fileName(), QStringLiteral("spis.md"));
}

void HelpWindowTest::unusableFileShowsNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::newRow("no orbika.hlp") << QByteArray() << false;
    QTest::newRow("an empty orbika.hlp") << QByteArray() << true;
    // The length is given because the data holds zero bytes: without it QByteArray would stop at
    // the first one and keep 8 bytes instead of 10.
    QTest::newRow("a file of another kind") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << true;
}

void HelpWindowTest::unusableFileShowsNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    TestFolder folder;
    if (present)
        folder.write(QStringLiteral("orbika.hlp"), content);
    // Both ways in are tried: the window's own call reports the failure, and the free function
    // must not show the window either.
    QVERIFY(!HelpWindow::instance()->openContents());
    OpenHelpContents();
    QVERIFY(!HelpWindow::instance()->isVisible());
}

int main(int argc, char** argv)
{
    // The application object has to exist before HelpWindow::instance() creates widgets.
    // QTEST_MAIN would make a plain QApplication instead of the program's own class.
    OrbikaApplication app(argc, argv);
    HelpWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_helpwindow.moc"
