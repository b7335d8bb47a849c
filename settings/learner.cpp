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
    if (deleted == name())
        return logIn(SettingsFile::kAnonymousUser);
    const std::optional<SettingsRecord> file = SettingsFile::readIfExists();
    if (file && file->currentUser() == deleted)
        SettingsFile::update([&deleted](SettingsRecord& record) {
            if (record.currentUser() == deleted)
                record.setCurrentUser(SettingsFile::kAnonymousUser);
        });
    return std::nullopt;
}
