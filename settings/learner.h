#pragma once
// The learner this copy of the course records for.
//
// konfig.dat's CurrentUser is shared by every copy working on the same data
// folder, and it is what the next start remembers. Whom this copy credits its
// runs to, names in its titles and shows in its results table is kept here,
// in the copy's own memory: a login in another copy rewrites konfig.dat but
// never moves this copy's results to another learner. The learner is the
// user konfig.dat names after this copy's start, and changes only when this
// copy logs somebody in, deletes its learner (who becomes "Anonim"), or
// writes the dialog's record ("Zastosuj", "Anuluj"), so a course working
// alone on its folder behaves exactly as konfig.dat says.

#include "settings/settingsrecord.h"

#include <QString>
#include <optional>

class Learner {
public:
    // Not known yet: the first name() takes konfig.dat's user.
    Learner() = default;

    // The learner's name. When neither the start nor a login of this copy has
    // said yet, the user konfig.dat names at this first call ("Anonim"
    // without a file), kept from then on.
    QString name() const;

    // This copy has just read or written `record` as konfig.dat's record
    // (the start, "Zastosuj", "Anuluj"): its user is this copy's learner.
    void takeFrom(const SettingsRecord& record);

    // Logging in in this copy: konfig.dat's CurrentUser becomes `name` for
    // the next start, and this copy records for `name` from now on. Returns
    // the record as written.
    SettingsRecord logIn(const QString& name);

    // `deleted` was removed from wyniki.dat in this copy. When it is the user
    // konfig.dat remembers, the file says "Anonim" instead, so that no start
    // remembers a deleted name; another copy's login stays remembered. When
    // it is this copy's learner, the copy goes on as "Anonim", and konfig.dat's
    // record (as written) is returned.
    std::optional<SettingsRecord> userDeleted(const QString& deleted);

private:
    mutable std::optional<QString> name_;
};
