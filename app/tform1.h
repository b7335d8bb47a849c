#pragma once
// The intro window: a black screen with the course's film; the application's main window.

#include <QWidget>

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

};
