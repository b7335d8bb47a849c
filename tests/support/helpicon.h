#pragma once
// A window's help icon clicked without, then with orbika.hlp in the program
// folder: first nothing opens, then the help window on its contents page.

#include "common/helpwindow.h"
#include "support/testfolder.h"

#include <QtTest>
#include <functional>

inline void verifyHelpIcon(const TestFolder& folder, const std::function<void()>& clickHelp)
{
    HelpWindow* help = HelpWindow::instance();
    help->hide();
    clickHelp();
    QVERIFY2(!help->isVisible(), "a help window opened without orbika.hlp");
    folder.linkAsset(QStringLiteral("orbika.hlp"));
    clickHelp();
    QVERIFY2(help->isVisible(), "the help icon opened no help");
    QCOMPARE(help->browser()->source().fileName(), help->contentsPage());
    help->hide();
}
