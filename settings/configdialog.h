#pragma once
// The configuration dialog "Konfiguracja": sounds, keyboard, lock keys, colours and users.

#include "settings/learner.h"
#include "settings/settingsrecord.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;

class ConfigDialog : public QWidget {
    Q_OBJECT
public:
    explicit ConfigDialog(QWidget* parent = nullptr);

    // Prepares the dialog before it is shown: the controls show what
    // konfig.dat holds now, page "Dźwięki" is in front, "Zastosuj" is off.
    void open();

    // The user page: the record index of the list row clicked last. It lives
    // for the whole run, across openings of the dialog and across deletions.
    int selectedUserIndex() const { return selectedUserIndex_; }

    // The copy's learner: shown as the user logged in, set by "Zaloguj" and
    // by deleting it. Without one the dialog keeps a learner of its own.
    void setLearner(Learner& learner) { learner_ = &learner; }

signals:
    // konfig.dat was written or may differ from what the menu read: "Zastosuj",
    // "Anuluj", "OK" and a login on the user page. The main menu rereads it.
    void settingsChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // On `content`, the part of the window below any title row of the course's own.
    void createControls(QWidget* content);
    void connectControls();
    template <typename Control>
    Control* control(const char* name) const;

    void loadControls();
    void selectOption(QRadioButton* button);

    void applyClicked();  // "Zastosuj"
    void cancelClicked(); // "Anuluj"
    void okClicked();     // "OK"
    void optionClicked(); // any other option: the dialog now differs from the file
    void loginAtStartClicked();

    // The user page (its members live with the results they manage).
    void prepareUserPage();
    void openUserPage();
    // Refills the user list and enables "Dodaj" and "Usuń" for its size.
    void refreshUserList();
    void userClicked(int row);
    void loginClicked();      // "Zaloguj"
    void addUserClicked();    // "Dodaj"
    void deleteUserClicked(); // "Usuń"
    Learner& learner() { return learner_ ? *learner_ : ownLearner_; }
    // konfig.dat's `record` as the working copy, with the copy's learner as
    // its user, whoever another copy has logged in: "Zastosuj" and "Anuluj"
    // write it back as this copy's.
    void takeRecord(const SettingsRecord& record);

    QTabWidget* tabs_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* ok_ = nullptr;
    QCheckBox* rememberLastUser_ = nullptr; // "zapamiętaj ostatniego użytkownika"
    QCheckBox* loginAtStart_ = nullptr;     // "wyświetlaj okno logowania"
    // The user page's controls (the layout table gives their designer names).
    QTableWidget* users_ = nullptr;
    QLineEdit* userName_ = nullptr;
    QPushButton* login_ = nullptr;
    QPushButton* addUser_ = nullptr;
    QPushButton* deleteUser_ = nullptr;
    QLabel* currentUser_ = nullptr; // the user logged in
    int selectedUserIndex_ = 0;
    // The working copy the controls are stored into, and the record as it was
    // when the dialog opened ("Anuluj" writes it back).
    SettingsRecord settings_;
    SettingsRecord settingsAtOpen_;
    Learner* learner_ = nullptr;
    Learner ownLearner_;
};
