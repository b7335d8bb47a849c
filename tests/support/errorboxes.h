#pragma once
// Every error box the course shows ("Błąd", object name IoErrorBox) is read
// and closed as it appears, so a test step that shows one goes on.

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

class ErrorBoxes : public QObject {
public:
    ErrorBoxes()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box && box->isVisible() && box->objectName() == QLatin1String("IoErrorBox")) {
                    texts << box->text();
                    box->accept();
                }
            }
        });
        timer_.start(10);
    }
    // The texts of the boxes closed so far, oldest first.
    QStringList texts;

private:
    QTimer timer_;
};
