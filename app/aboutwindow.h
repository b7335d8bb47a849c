#pragma once
// The About window "O programie...": one picture with the program's name,
// version and credits, in a dialog with a title bar and a close box. Escape
// closes it too.

#include <QWidget>

class Picture;

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Picture* picture_ = nullptr;
};
