// Any bytes as wyniki.dat, through every operation on the results file: either
// a parsed value or a clear input/output error naming the file; never a crash
// or undefined behaviour. An operation on a whole file never loses a user or
// touches another user's record; one that fails leaves the file as it was.
// The same bytes are also tried as the copy left by an interrupted deletion.

#include "common/ioerror.h"
#include "common/programfolder.h"
#include "results/resultsfile.h"
#include "settings/settingsrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>

using namespace ResultsLayout;

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

QString folder()
{
    // In TMPDIR (scripts/test.sh points it into build-fuzz). Deletions flush
    // to the disk: for a long run by hand, TMPDIR=/dev/shm keeps them fast.
    static QTemporaryDir dir;
    return dir.path();
}

void put(const QString& name, const QByteArray& content)
{
    QFile file(folder() + QLatin1Char('/') + name);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(file.write(content) == content.size());
}

QByteArray contentOf(const QString& name)
{
    QFile file(folder() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void clearFolder()
{
    for (const char* name : {"wyniki.dat", "wyniki.tmp"})
        QFile::remove(folder() + QLatin1Char('/') + QLatin1String(name));
}

// At most 12 whole records: anything larger is refused unread.
bool isWhole(const QByteArray& content)
{
    return !content.isEmpty() && content.size() % kRecordSize == 0 && content.size() <= kMaxFileSize;
}

QByteArray recordAt(const QByteArray& content, int index)
{
    return content.mid(qsizetype(index) * kRecordSize, kRecordSize);
}

QString nameAt(const QByteArray& content, int index)
{
    return UserRecord::fromBytes(recordAt(content, index)).userName();
}

// Runs one operation on a fresh copy of `content`. On a damaged file the
// operation must fail with an error naming wyniki.dat and change nothing; on a
// whole file it must succeed and `verify` sees the file afterwards.
void run(const QByteArray& content, const std::function<void()>& operation,
         const std::function<void(const QByteArray& after)>& verify)
{
    clearFolder();
    put(QStringLiteral("wyniki.dat"), content);
    try {
        operation();
        check(isWhole(content));
        verify(contentOf(QStringLiteral("wyniki.dat")));
    } catch (const IoError& error) {
        check(!isWhole(content));
        check(error.file() == QLatin1String("wyniki.dat"));
        check(error.message().contains(QLatin1String("wyniki.dat")));
        check(contentOf(QStringLiteral("wyniki.dat")) == content);
    }
    check(!QFileInfo::exists(ResultsFile::temporaryPath()));
    // Nothing left beside the file: no copy, no lock.
    check(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) ==
          QStringList{QStringLiteral("wyniki.dat")});
}

// Records not named `name` are byte for byte as they were; the order and the
// names of all records too.
void othersUntouched(const QByteArray& before, const QByteArray& after, const QString& name)
{
    check(after.size() == before.size());
    for (int i = 0; i < before.size() / kRecordSize; ++i) {
        check(nameAt(after, i) == nameAt(before, i));
        if (nameAt(before, i) != name)
            check(recordAt(after, i) == recordAt(before, i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProgramFolder::overrideForTests(folder());
    ResultsFile::setClock([] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3)); });
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int count = static_cast<int>(content.size() / kRecordSize);
    // A user and an exercise chosen by the bytes themselves.
    const int chosen = count > 0 ? static_cast<int>(qHash(content) % unsigned(count)) : 0;
    const QString name = count > 0 ? nameAt(content, chosen) : SettingsFile::kAnonymousUser;
    const int exercise = 1 + (size > 0 ? data[0] % 24 : 0);
    const int endKind = 1 + static_cast<int>(size % 3);

    run(content, [&] {
            const QStringList users = ResultsFile::ListUsers();
            check(users.size() == count);
            for (int i = 0; i < count; ++i)
                check(users[i] == nameAt(content, i));
        },
        [&](const QByteArray& after) { check(after == content); });

    run(content, [&] {
            check(ResultsFile::ReadUserRecord(chosen).bytes() == recordAt(content, chosen));
            try {
                ResultsFile::ReadUserRecord(count);
                check(false);
            } catch (const IoError& error) {
                check(error.file() == QLatin1String("wyniki.dat"));
            }
        },
        [&](const QByteArray& after) { check(after == content); });

    run(content, [&] { check(ResultsFile::FindUser(name)); },
        [&](const QByteArray& after) { check(after == content); });

    run(content, [&] { ResultsFile::RecordResult(name, exercise, endKind, "bardzo dobry", "98,5%", "180 zn/min"); },
        [&](const QByteArray& after) {
            othersUntouched(content, after, name);
            const UserRecord record = UserRecord::fromBytes(recordAt(after, chosen));
            check(record.entry(exercise).Status == statusText(endKind));
            check(record.lastGrade() == QLatin1String("bardzo dobry"));
        });

    run(content, [&] { ResultsFile::ClearResults(name); },
        [&](const QByteArray& after) {
            othersUntouched(content, after, name);
            check(UserRecord::fromBytes(recordAt(after, chosen)) == [&] {
                UserRecord fresh = UserRecord::fromBytes(recordAt(content, chosen));
                fresh.clearResults();
                return fresh;
            }());
        });

    // A name already there or a full file adds nothing: another copy of the
    // program may have added since the caller checked.
    ResultsFile::Added added = ResultsFile::Added::Yes;
    run(content, [&] { added = ResultsFile::AddUser(QStringLiteral("Zażółć gęślą jaźń")); },
        [&](const QByteArray& after) {
            bool taken = false;
            for (int i = 0; i < count; ++i)
                taken = taken || nameAt(content, i) == QStringLiteral("Zażółć gęślą ja");
            const auto expected = taken              ? ResultsFile::Added::NameTaken
                                  : count >= kMaxUsers ? ResultsFile::Added::Full
                                                       : ResultsFile::Added::Yes;
            check(added == expected);
            if (expected != ResultsFile::Added::Yes) {
                check(after == content);
                return;
            }
            check(after.left(content.size()) == content);
            check(after.size() == content.size() + kRecordSize);
            check(nameAt(after, count) == QStringLiteral("Zażółć gęślą ja"));
        });

    const int victim = count > 1 ? 1 + chosen % (count - 1) : 1;
    run(content, [&] {
            const QString deleted = ResultsFile::DeleteUser(victim);
            check(deleted == (victim < count ? nameAt(content, victim) : QString()));
        },
        [&](const QByteArray& after) {
            QByteArray expected = content;
            if (victim < count)
                expected.remove(qsizetype(victim) * kRecordSize, kRecordSize);
            check(after == expected);
        });

    // The user a list showed at `victim` has moved (here: past the end): the
    // first record after "Anonim" bearing the name goes.
    if (victim < count) {
        const QString shown = nameAt(content, victim);
        int moved = 1;
        while (nameAt(content, moved) != shown)
            ++moved;
        run(content, [&] { check(ResultsFile::DeleteUser(count, shown) == shown); },
            [&](const QByteArray& after) {
                QByteArray expected = content;
                expected.remove(qsizetype(moved) * kRecordSize, kRecordSize);
                check(after == expected);
            });
    }

    // The copy of an interrupted deletion: with wyniki.dat still there it is
    // dropped; alone, it becomes wyniki.dat.
    clearFolder();
    put(QStringLiteral("wyniki.dat"), QByteArray(kRecordSize, 'x'));
    put(QStringLiteral("wyniki.tmp"), content);
    check(ResultsFile::exists());
    check(contentOf(QStringLiteral("wyniki.dat")) == QByteArray(kRecordSize, 'x'));
    check(!QFileInfo::exists(ResultsFile::temporaryPath()));

    clearFolder();
    put(QStringLiteral("wyniki.tmp"), content);
    if (content.size() <= kMaxFileSize) {
        check(ResultsFile::exists());
        check(contentOf(QStringLiteral("wyniki.dat")) == content);
        check(!QFileInfo::exists(ResultsFile::temporaryPath()));
    } else {
        // Larger than any results file: not taken for one, and left alone.
        try {
            ResultsFile::exists();
            check(false);
        } catch (const IoError& error) {
            check(error.file() == QLatin1String("wyniki.tmp"));
        }
        check(contentOf(QStringLiteral("wyniki.tmp")) == content);
        check(!QFileInfo::exists(ResultsFile::path()));
    }
    return 0;
}
