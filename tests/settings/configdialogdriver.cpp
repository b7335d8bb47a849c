/*
 * Turns a control's name into a real mouse click. The name is looked up in the layout table, its
 * page is brought to the front through the tab bar, and the widget found at the centre of the
 * table's rectangle is checked by object name before it is pressed. Keys skip this path and go
 * straight to the widget the caller passes. The lookups need the real form to use the same object
 * names as the table.
 */
#include "configdialogdriver.h"

#include "settings/configlayout.h"
#include "settings/configdialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace L = ConfigLayout;

namespace {

const L::Control* tableControl(const char* name)
{
    // The result points into the table itself. A name without a row gives null, which pageOf uses
    // as the end of its climb.
    for (const L::Control& c : L::kControls)
        if (qstrcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

// The page a control of the table lives on.
int pageOf(const L::Control& c)
{
    const char* parent = c.parent;
    // A control inside a group box names that box as its parent, so climb until the parent has no
    // row; what is left is the page's name.
    while (const L::Control* frame = tableControl(parent))
        parent = frame->parent;
    for (int i = 0; i < int(L::kPages.size()); ++i)
        if (qstrcmp(L::kPages[std::size_t(i)].name, parent) == 0)
            return i;
    return -1;
}

void clickAt(QWidget* parent, const QPoint& centre, const char* name)
{
    // The centre is in the parent's coordinates, as the table's rectangles are.
    QWidget* target = parent->childAt(centre);
    QVERIFY2(target, name);
    // The table's control, or a part of it (the viewport of the list).
    QWidget* owner = target;
    while (owner && owner->objectName() != QLatin1String(name))
        owner = owner->parentWidget();
    QVERIFY2(owner, qPrintable(QStringLiteral("%1 is covered by %2").arg(name, target->objectName())));
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(parent, centre));
}

} // namespace

void ConfigDialogDriver::open(ConfigDialog& form)
{
    form.open();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

void ConfigDialogDriver::clickTab(ConfigDialog& form, int index)
{
    auto* tabs = form.findChild<QTabWidget*>(QString::fromLatin1(L::kTabs.name));
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(tabs->currentIndex(), index);
}

void ConfigDialogDriver::click(ConfigDialog& form, const char* name)
{
    for (const Place& button : {L::kApply, L::kCancel, L::kOk}) {
        if (qstrcmp(button.name, name) == 0) {
            clickAt(&form, button.rect.center(), name);
            return;
        }
    }
    const L::Control* c = tableControl(name);
    QVERIFY2(c, name);
    auto* tabs = form.findChild<QTabWidget*>(QString::fromLatin1(L::kTabs.name));
    const int page = pageOf(*c);
    if (tabs->currentIndex() != page)
        clickTab(form, page);
    auto* parent = form.findChild<QWidget*>(QString::fromUtf8(c->parent));
    QVERIFY2(parent, c->parent);
    clickAt(parent, c->rect.center(), name);
}

void ConfigDialogDriver::type(QWidget* widget, const QString& text)
{
    for (QChar ch : text) {
        // 'K' is sent as Key_K with Shift, 'k' as Key_K without; 'ż' becomes Key_unknown and its
        // text carries the letter.
        const Qt::KeyboardModifiers modifiers = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        const int key = ch.isLetterOrNumber() && ch.unicode() < 0x80 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(key), QString(ch), modifiers);
    }
}
