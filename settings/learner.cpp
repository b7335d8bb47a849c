/*
 * Keeps the learner's name in memory and touches konfig.dat only on a first lookup, a login or a
 * deletion.
 */
#include "settings/learner.h"

QString Learner::name() const
{
    if (!name_)
        name_ = SettingsFile::currentUser();
    return *name_;
}

void Learner::takeFrom(const SettingsRecord& record)
{
    name_ = record.currentUser();
}

SettingsRecord Learner::logIn(const QString& name)
{
    const SettingsRecord written = SettingsFile::storeCurrentUser(name);
    takeFrom(written);
    return written;
}

std::optional<SettingsRecord> Learner::userDeleted(const QString& deleted)
{
    if (deleted.isEmpty())
        return std::nullopt;
    // Must come before the update below: a first name() call reads the file, which by then would
    // no longer hold the deleted name.
    const bool own = deleted == name();
    std::optional<SettingsRecord> file = SettingsFile::readIfExists();
    if (own && !file)
        return logIn(SettingsFile::kAnonymousUser); // an IoError, as any write to a missing konfig.dat
    if (file && file->currentUser() == deleted)
        file = SettingsFile::update([&deleted](SettingsRecord& record) {
            // Checked again because the lock was released after the read above, and another copy
            // may have logged in since.
            if (record.currentUser() == deleted)
                record.setCurrentUser(SettingsFile::kAnonymousUser);
        });
    if (!own)
        return std::nullopt;
    name_ = SettingsFile::kAnonymousUser;
    return file;
}
