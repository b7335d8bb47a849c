// The page and film tables of the two presentations.

#include "presentation/pages.h"

#include <QtTest>

using Presentations::Presentation;

// Lets a test table hold the pointer. The rows store the address of a presentation, not a copy of
// it.
Q_DECLARE_METATYPE(const Presentation*)

class PagesTest : public QObject {
    Q_OBJECT
private slots:
    void presentations_data();
    void presentations();
    void pageFiles_data();
    void pageFiles();
    void films_data();
    void films();
};

void PagesTest::presentations_data()
{
    QTest::addColumn<const Presentation*>("presentation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("lastPage");
    QTest::newRow("keyboard") << &Presentations::kKeyboard << "Klawiatura PC" << "ed_1" << 10;
    QTest::newRow("workstation") << &Presentations::kWorkstation << "Stanowisko pracy" << "ed_2" << 9;
}

void PagesTest::presentations()
{
    QFETCH(const Presentation*, presentation);
    QFETCH(QString, title);
    QFETCH(QString, folder);
    QFETCH(int, lastPage);
    QCOMPARE(QString::fromUtf8(presentation->title), title);
    QCOMPARE(QString::fromLatin1(presentation->folder), folder);
    // Pages are indexed from 0, so the last index is one less than the count: 10 for the
    // keyboard's 11 pages.
    QCOMPARE(presentation->lastPage(), lastPage);
    QCOMPARE(presentation->pageCount, lastPage + 1);
}

void PagesTest::pageFiles_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QString>("illustration");
    QTest::addColumn<QString>("text");
    // The index counts from 0 but the number in the file name from 1, and the text picture adds a
    // "t" before the extension. Index 9 gives keyb_10.bmp and keyb_10t.bmp.
    QTest::newRow("first page counts from 1") << "ed_1" << 0 << "ed_1/keyb_1.bmp" << "ed_1/keyb_1t.bmp";
    QTest::newRow("page 10 has no leading zero") << "ed_2" << 9 << "ed_2/keyb_10.bmp" << "ed_2/keyb_10t.bmp";
    QTest::newRow("last keyboard page") << "ed_1" << 10 << "ed_1/keyb_11.bmp" << "ed_1/keyb_11t.bmp";
}

void PagesTest::pageFiles()
{
    QFETCH(QString, folder);
    QFETCH(int, pageIndex);
    QFETCH(QString, illustration);
    QFETCH(QString, text);
    QCOMPARE(Presentations::illustrationFile(folder, pageIndex), illustration);
    QCOMPARE(Presentations::textPictureFile(folder, pageIndex), text);
}

void PagesTest::films_data()
{
    QTest::addColumn<const Presentation*>("presentation");
    QTest::addColumn<QStringList>("films"); // one per page, empty for a page without a film
    QTest::newRow("keyboard: the first two pages")
        << &Presentations::kKeyboard
        << QStringList{"fx_mov/key_komp.avi", "fx_mov/key_typowa.avi", {}, {}, {}, {}, {}, {}, {}, {}, {}};
    // The names count pages from 1 and the list from 0: pages 6 and 7 are entries 5 and 6.
    QTest::newRow("workstation: pages 1, 2, 3, 6 and 7")
        << &Presentations::kWorkstation
        << QStringList{"fx_mov/key_mon.avi", "fx_mov/key_biu.avi", "fx_mov/key_krze.avi", {}, {},
                       "fx_mov/key_fj.avi",  "fx_mov/key_reka.avi", {}, {}, {}};
}

void PagesTest::films()
{
    QFETCH(const Presentation*, presentation);
    QFETCH(QStringList, films);
    // This has to come first: a shorter list ends the test here instead of being read past its end
    // below.
    QCOMPARE(films.size(), presentation->pageCount);
    for (int i = 0; i < presentation->pageCount; ++i)
        QCOMPARE(Presentations::filmOf(*presentation, i), films[i]);
    // Beyond the pages there is nothing to play.
    QCOMPARE(Presentations::filmOf(*presentation, -1), QString());
    // Valid indexes end at pageCount - 1, so for the keyboard 11 is the first one beyond them.
    QCOMPARE(Presentations::filmOf(*presentation, presentation->pageCount), QString());
}

// Nothing but tables and strings is tested, so no application object is needed.
QTEST_APPLESS_MAIN(PagesTest)
#include "tst_pages.moc"
