#pragma once
// Two real accounts of a classroom, for tests that run copies of the course
// as each of them (setpriv, so the test itself must run as root): a learner,
// uid 65534 with umask 022 (Debian's default), and a classmate, uid 65533
// with umask 002, whose primary group is its own and who shares the group
// 65534 with the learner. Their folders live in the build tree, which both
// accounts can reach.

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace Accounts {

struct Account {
    uid_t uid;
    gid_t gid;
    mode_t umask;
};

inline constexpr gid_t kClassGroup = 65534;
inline constexpr Account kLearner{65534, 65534, 022};
inline constexpr Account kClassmate{65533, 65533, 002};

// Why the accounts cannot be used here, or nothing when they can.
inline QString unavailable()
{
    if (::geteuid() != 0)
        return QStringLiteral("runs copies as two other accounts through setpriv, which needs root");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return QStringLiteral("setpriv (util-linux) is not installed");
    return {};
}

// The program and arguments that run `command` as `account`, with its umask.
inline QStringList as(const Account& account, const QStringList& command)
{
    QStringList launch{QStringLiteral("--reuid=%1").arg(account.uid), QStringLiteral("--regid=%1").arg(account.gid)};
    launch << (account.gid == kClassGroup ? QStringLiteral("--clear-groups")
                                          : QStringLiteral("--groups=%1").arg(kClassGroup));
    launch << QStringLiteral("--") << QStringLiteral("/bin/sh") << QStringLiteral("-c")
           << QStringLiteral("umask %1 && exec \"$0\" \"$@\"").arg(account.umask, 3, 8, QLatin1Char('0'));
    return QStringList{QStringLiteral("setpriv")} + launch + command;
}

// A folder of the build tree for one test, readable by both accounts.
class Place {
public:
    Place() : dir_(QStringLiteral(ORBIKA_ACCOUNTS_DIR "/XXXXXX"))
    {
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    }
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    // A subfolder with an owner, a group and a mode.
    QString folder(const QString& name, uid_t uid, gid_t gid, mode_t mode) const
    {
        const QString path = dir_.path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        const QByteArray encoded = QFile::encodeName(path);
        if (::chown(encoded.constData(), uid, gid) != 0 || ::chmod(encoded.constData(), mode) != 0)
            return {};
        return path;
    }

private:
    QTemporaryDir dir_;
};

} // namespace Accounts
