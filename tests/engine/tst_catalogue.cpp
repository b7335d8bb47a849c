// The exercise catalogue.

#include "engine/catalogue.h"

#include <QtTest>

// Checks the catalogue row by row: for an exercise number, its title, board picture path, material
// text and readable name must match the table. The rows include both sides of the step from lesson
// 1 to lesson 2, numbers 8 and 9, where a split into lesson and place that is off by one would
// show.
class CatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void exercises_data();
    void exercises();
};

void CatalogueTest::exercises_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("material");
    QTest::newRow("first") << 1 << "Lekcja 1, ćwiczenie nr 1" << "ed_3/lek_1.bmp" << "klawisze A S D F Space";
    QTest::newRow("last of lesson 1") << 8 << "Lekcja 1, ćwiczenie nr 8" << "ed_3/lek_8.bmp" << "klawisze B N ' Enter";
    QTest::newRow("first of lesson 2") << 9 << "Lekcja 2, ćwiczenie nr 1" << "ed_3/lek_9.bmp" << "klawisze [ ] 3 8 4 7";
    QTest::newRow("exercise 11 shows picture 11") << 11 << "Lekcja 2, ćwiczenie nr 3" << "ed_3/lek_11.bmp"
                                                  << "klawisze 5 - 6 = Backspace";
    QTest::newRow("symbols") << 18 << "Lekcja 3, ćwiczenie nr 2" << "ed_3/lek_18.bmp" << "znaki nad cyframi (@, #, $...)";
    QTest::newRow("last") << 24 << "Lekcja 3, ćwiczenie nr 8" << "ed_3/lek_24.bmp" << "przepisywanie pełnych zdań";
}

void CatalogueTest::exercises()
{
    QFETCH(int, n);
    QFETCH(QString, title);
    QFETCH(QString, board);
    QFETCH(QString, material);
    QCOMPARE(Catalogue::title(n), title);
    // One name is spelled out by hand, because the general check below builds its expectation from
    // the catalogue's own lessonOf and numberInLesson.
    if (n == 24)
        QCOMPARE(Catalogue::readableName(n), QStringLiteral("Lekcja 3, ćw. 8 – przepisywanie pełnych zdań"));
    QCOMPARE(Catalogue::boardPicture(n), board);
    QCOMPARE(Catalogue::material(n), material);
    QCOMPARE(Catalogue::readableName(n), QStringLiteral("Lekcja %1, ćw. %2 – %3")
                                             .arg(Catalogue::lessonOf(n))
                                             .arg(Catalogue::numberInLesson(n))
                                             .arg(material));
    // Round trip: 9 splits into lesson 2, place 1, and joining those two must give 9 again.
    QCOMPARE(Catalogue::exerciseOf(Catalogue::lessonOf(n), Catalogue::numberInLesson(n)), n);
}

QTEST_APPLESS_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
