#pragma once
// The About window "O programie...": one picture with the program's name,
// version and credits. It has no behaviour of its own.

#include <QWidget>

class Picture;

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

private:
    Picture* picture_ = nullptr;
};
