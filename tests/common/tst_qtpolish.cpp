// Qt's own words in Polish: the save dialog of the export, as the results
// window opens it, and the buttons of a message box. Run once with
// LANG=pl_PL.UTF-8 and once with LANG=C.UTF-8: the course is Polish under both.

#include "common/qtpolish.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Installs the Polish translation once, then builds a file dialog and a message box without
// showing them and reads the texts of their child widgets. The installation must come first,
// because the widgets take their words as they are created and set up.
class QtPolishTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void saveDialog();
    void messageBoxButtons();
};

void QtPolishTest::initTestCase()
{
    // When a check in initTestCase() fails, Qt Test skips the remaining tests, so a missing
    // translation is reported once with the folder searched.
    QVERIFY2(QtPolish::install(),
             qPrintable(QStringLiteral("no qtbase_pl.qm in %1 (package qt6-translations-l10n)")
                            .arg(QLibraryInfo::path(QLibraryInfo::TranslationsPath))));
}

void QtPolishTest::saveDialog()
{
    QFileDialog dialog(nullptr, QStringLiteral("Eksportuj historię ćwiczeń"), QDir::tempPath(),
                       QStringLiteral("Pliki CSV (*.csv)"));
    // A native dialog would have no Qt labels or buttons to find among its children.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The save mode decides the word on the accepting button; the default mode is for opening.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The shortcut mark is taken out, so that "&Nazwa" compares equal to "Nazwa". A label that
    // isn't found gives a text naming it, and the comparison then fails with a readable message
    // instead of using a null pointer.
    const auto label = [&](const char* name) {
        auto* found = dialog.findChild<QLabel*>(QLatin1String(name));
        return found ? QString(found->text()).remove(QLatin1Char('&')) : QStringLiteral("(no %1)").arg(QLatin1String(name));
    };
    QCOMPARE(label("lookInLabel"), QStringLiteral("Szukaj w:"));
    QCOMPARE(label("fileNameLabel"), QStringLiteral("Nazwa pliku:"));
    QCOMPARE(label("fileTypeLabel"), QStringLiteral("Pliki rodzaju:"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QStringList texts;
    // These texts keep their shortcut marks, hence the "&" in "&Zachowaj" below.
    for (QAbstractButton* button : buttons->buttons())
        texts << button->text();
    QVERIFY2(texts.contains(QStringLiteral("&Zachowaj")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("Anuluj")), qPrintable(texts.join(u'|')));
    // Every text the dialog shows is free of the English words.
    QStringList shown = texts;
    // The search goes through all levels of children, not just the direct ones.
    for (QLabel* each : dialog.findChildren<QLabel*>())
        shown << each->text();
    // Tool tips are collected too, because a button that shows just an icon has its words there.
    // The buttons of the box are added a second time, which doesn't matter for the search.
    for (QAbstractButton* each : dialog.findChildren<QAbstractButton*>())
        shown << each->text() << each->toolTip();
    // The match is on parts of the text and minds the case, so "Save" would also be found inside a
    // longer caption.
    for (const char* english : {"Look in", "File name", "Files of type", "Save", "Cancel", "Back", "Detail View"})
        QVERIFY2(!shown.join(u'|').contains(QLatin1String(english)), qPrintable(shown.join(u'|')));
}

void QtPolishTest::messageBoxButtons()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Eksportuj"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The shortcut marks are part of the expected texts: "Tak" and "Nie" carry one, "Anuluj"
    // doesn't.
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Tak"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Nie"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Anuluj"));
}

QTEST_MAIN(QtPolishTest)
#include "tst_qtpolish.moc"
