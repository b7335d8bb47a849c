// The results window's way to the class on the class server: the "Klasa"
// button, shown when the server configured lets this account's role read the
// class, and the teacher's view it opens.

#include "results/resultswindow.h"

#include "art/style.h"
#include "common/application.h"
#include "media/cueplayer.h"
#include "results/classaccess.h"
#include "results/classserver.h"
#include "results/classwindow.h"
#include "results/resultslayout.h"

#include <QPointer>
#include <QPushButton>
#include <QThread>

namespace L = ResultsWindowLayout;

void ResultsWindow::createClassControls()
{
    classButton_ = new QPushButton(QStringLiteral("Klasa"), this);
    classButton_->setObjectName(QString::fromLatin1(L::kClassButton.name));
    classButton_->setGeometry(L::kClassButton.rect);
    classButton_->setFont(Style::sans(13));
    classButton_->hide();
    connect(classButton_, &QPushButton::clicked, this, guarded(this, &ResultsWindow::classClicked));
}

void ResultsWindow::askWhetherClassIsReadable()
{
    if (classReadable_ || !ClassServer::isConfigured())
        return;
    const int question = ++classQuestion_;
    const QString conninfo = ClassServer::conninfo();
    QPointer<ResultsWindow> window(this);
    // Off the window thread: a server that does not answer never holds the table.
    QThread* thread = QThread::create([window, question, conninfo] {
        QString failure;
        ClassStore* store = ClassAccess::store(&failure);
        const bool readable = store && store->canRead(conninfo).ok;
        QMetaObject::invokeMethod(qApp, [window, question, readable] {
            if (window && window->classQuestion_ == question && readable) {
                window->classReadable_ = true;
                window->showClassButton();
            }
        }, Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void ResultsWindow::showClassButton()
{
    classButton_->setVisible(classReadable_ && !showingProgress_);
}

void ResultsWindow::classClicked()
{
    cues_->play(QStringLiteral("klik1"));
    if (!classWindow_)
        classWindow_ = new ClassWindow(this);
    classWindow_->reload();
    classWindow_->show();
    classWindow_->raise();
    classWindow_->activateWindow();
}
