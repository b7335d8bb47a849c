// orbika.hlp: pages split at their marks, composed back unchanged, links
// found; and the help file the build produced.

#include "common/helpfile.h"
#include "support/testfolder.h"

#include <QFile>
#include <QSet>
#include <QtTest>

// builtHelpFile() relies on parse() and links() to read the real file, so when several tests fail
// the earlier ones point nearer to the cause.
class HelpFileTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void composeThenParseGivesThePagesBack();
    void links();
    void builtHelpFile();
};

// A page's text runs from the line after its mark up to the next mark or the end of the content;
// names and texts are matched by position.
void HelpFileTest::parse_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("two pages") << QByteArray("@@ a.md\n# A\ntext\n@@ b.md\n# B\n") << QStringList{"a.md", "b.md"}
                               << QStringList{"# A\ntext\n", "# B\n"};
    // Line ends are normalised, so the page text holds \n alone whichever system wrote the file.
    QTest::newRow("Windows line ends") << QByteArray("@@ a.md\r\n# A\r\n") << QStringList{"a.md"} << QStringList{"# A\n"};
    QTest::newRow("text before the first mark belongs to no page")
        << QByteArray("stray\n@@ a.md\nx\n") << QStringList{"a.md"} << QStringList{"x\n"};
    // The missing break is added, so a page's last line ends like the others.
    QTest::newRow("no final line break") << QByteArray("@@ a.md\nx") << QStringList{"a.md"} << QStringList{"x\n"};
    QTest::newRow("Polish text in UTF-8") << QByteArray("@@ a.md\nZażółć gęślą jaźń\n") << QStringList{"a.md"}
                                          << QStringList{QStringLiteral("Zażółć gęślą jaźń\n")};
    // With nothing after "@@ " the line opens no page and stays in the text of a.md.
    QTest::newRow("a mark without a name is text") << QByteArray("@@ a.md\n@@ \n") << QStringList{"a.md"}
                                                   << QStringList{"@@ \n"};
    QTest::newRow("empty file") << QByteArray() << QStringList{} << QStringList{};
    // Content without a mark gives an empty list and no error, so the caller has to check for
    // emptiness.
    QTest::newRow("not a help file") << QByteArray("\x89PNG\r\n") << QStringList{} << QStringList{};
}

void HelpFileTest::parse()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QFETCH(QStringList, texts);
    const std::vector<HelpFile::Page> pages = HelpFile::parse(content);
    // Compared before the loop: a different count ends the test here, and the indexing below stays
    // within both lists.
    QCOMPARE(int(pages.size()), names.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        QCOMPARE(pages[i].name, names[int(i)]);
        QCOMPARE(pages[i].markdown, texts[int(i)]);
    }
}

void HelpFileTest::composeThenParseGivesThePagesBack()
{
    // The two endings matter: the first page closes with an empty line that must survive, the
    // second has no final line break.
    const std::vector<HelpFile::Page> pages{{"spis.md", "# Spis\n\n- [Menu](menu.md)\n\n"},
                                            {"menu.md", QStringLiteral("# Menu główne\nbez końca wiersza")}};
    const QByteArray once = HelpFile::compose(pages);
    const std::vector<HelpFile::Page> back = HelpFile::parse(once);
    QCOMPARE(int(back.size()), 2);
    QCOMPARE(back[0].markdown, pages[0].markdown);
    // This page comes back one character longer, as its last line gets the break it lacked.
    QCOMPARE(back[1].markdown, pages[1].markdown + "\n");
    // The pages may gain a line break the first time, so stability is checked on the bytes:
    // composing what was parsed must give the same file again.
    QCOMPARE(HelpFile::compose(back), once);
}

void HelpFileTest::links()
{
    const QString text = QStringLiteral("[Menu](menu.md), [Gra](gra.md#poziomy), [strona](http://example.org), "
                                        "[obraz](a.png) i [Spis treści](spis.md)");
    // Links to pages come back in the order of the text with the part after # cut off, so
    // gra.md#poziomy gives gra.md. The web address and the image are left out.
    const std::vector<QString> found = HelpFile::links(text);
    QCOMPARE(found, (std::vector<QString>{"menu.md", "gra.md", "spis.md"}));
}

void HelpFileTest::builtHelpFile()
{
    QFile file(TestFolder::builtProgramDir() + QStringLiteral("/orbika.hlp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::vector<HelpFile::Page> pages = HelpFile::parse(file.readAll());
    // Guards the calls to front() below, which are not allowed on an empty vector.
    QVERIFY(!pages.empty());
    QCOMPARE(pages.front().name, QStringLiteral("spis.md"));
    QSet<QString> names;
    for (const HelpFile::Page& page : pages)
        names.insert(page.name);
    // Every screen, the lessons, the grading and the settings have a page,
    // and the contents page leads to each of them.
    const std::vector<QString> fromContents = HelpFile::links(pages.front().markdown);
    // A set, since only membership matters here; a page linked twice from the contents counts
    // once.
    const QSet<QString> listed(fromContents.begin(), fromContents.end());
    for (const char* topic : {"start.md", "menu.md", "lekcje.md", "cwiczenie.md", "ocena.md", "wyniki.md",
                              "prezentacje.md", "gra.md", "konfiguracja.md", "uzytkownicy.md", "dane.md"}) {
        // Two separate faults are told apart: a topic without a page, and a page that the contents
        // do not lead to.
        QVERIFY2(names.contains(QString::fromLatin1(topic)), topic);
        QVERIFY2(listed.contains(QString::fromLatin1(topic)), topic);
    }
    // Each link of each page must lead to a page in the file. The place after # is not checked, as
    // links() has already cut it off.
    for (const HelpFile::Page& page : pages)
        for (const QString& target : HelpFile::links(page.markdown))
            QVERIFY2(names.contains(target), qPrintable(page.name + " -> " + target));

    // Where the data lives is said on one page, which the others lead to: an
    // installed copy keeps no data in the program folder.
    QString whole;
    for (const HelpFile::Page& page : pages) {
        // Added before dane.md is skipped below, so the final search for the named files and
        // options covers that page too.
        whole += page.markdown;
        const bool namesADataFile = page.markdown.contains(QStringLiteral("konfig.dat"))
                                    || page.markdown.contains(QStringLiteral("wyniki.dat"))
                                    || page.markdown.contains(QStringLiteral("historia.sqlite"));
        // The page about the data is the target of the rule, so it may speak of the program folder
        // and needs no link to itself.
        if (page.name == QStringLiteral("dane.md"))
            continue;
        QVERIFY2(!page.markdown.contains(QStringLiteral("w folderze programu")), qPrintable(page.name));
        // Naming one of the three data files is enough to require the link; a page that mentions
        // none of them may do without it.
        if (namesADataFile) {
            const std::vector<QString> targets = HelpFile::links(page.markdown);
            QVERIFY2(std::find(targets.begin(), targets.end(), QStringLiteral("dane.md")) != targets.end(),
                     qPrintable(page.name));
        }
    }
    // The results window's buttons, the files and the ways to a classroom folder are named.
    for (const char* said : {"**Postępy**", "**Eksportuj**", "historia.sqlite", "~/.local/share/orbika/",
                             "--data-dir", "orbika.conf", "orbika.portable"})
        QVERIFY2(whole.contains(QString::fromUtf8(said)), said);
}

// Reading and parsing the help file needs no window, so the test runs without a display.
QTEST_GUILESS_MAIN(HelpFileTest)
#include "tst_helpfile.moc"
