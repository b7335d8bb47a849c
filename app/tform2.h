#pragma once
// The main menu: the hub from which every screen of the course is opened.

#include <QWidget>

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    void Start();
};
