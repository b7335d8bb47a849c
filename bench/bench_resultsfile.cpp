// The cost of recording a result and of deleting a user on a full results
// file (12 users, every one with 24 results): wall time, which includes
// flushing to the disk, and CPU time of each operation; and of the lock that
// each operation takes.
//
//   build/bench/bench_resultsfile [repetitions] [folder]
//
// The folder (a temporary one by default) decides the disk that is measured.

#include "common/datafilelock.h"
#include "common/programfolder.h"
#include "results/resultsfile.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double cpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

struct Figures {
    std::vector<double> wall, cpu;
};

void measure(Figures& f, const std::function<void()>& operation)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuMicroseconds();
    operation();
    f.cpu.push_back(cpuMicroseconds() - cpuStart);
    f.wall.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
}

double at(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * (v.size() - 1))];
}

void print(const char* what, const Figures& f)
{
    std::printf("%-40s wall median %8.1f us  p90 %8.1f us   CPU median %7.1f us  p90 %7.1f us\n", what,
                at(f.wall, 0.5), at(f.wall, 0.9), at(f.cpu, 0.5), at(f.cpu, 0.9));
}

QString userName(int i)
{
    return QStringLiteral("Uczeń nr %1").arg(i);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    QTemporaryDir temporary(argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/bench-XXXXXX")
                                     : QString());
    ProgramFolder::overrideForTests(temporary.path());

    ResultsFile::CreateResultsFile();
    for (int i = 1; i < ResultsLayout::kMaxUsers; ++i)
        ResultsFile::AddUser(userName(i));
    const QStringList users = ResultsFile::ListUsers();
    for (const QString& user : users)
        for (int n = 1; n <= ResultsLayout::kEntryCount; ++n)
            ResultsFile::RecordResult(user, n, 2, "bardzo dobry", "98.5%", "180 zn/min");

    Figures record, remove, add, list, lock;
    for (int r = 0; r < repetitions; ++r) {
        const QString user = users[r % users.size()];
        measure(record, [&] { ResultsFile::RecordResult(user, 1 + r % 24, 1 + r % 3, "dobry", "95.0%", "150 zn/min"); });
        // The user at index 5 goes and a new one takes the freed place at the end.
        QString deleted;
        measure(remove, [&] { deleted = ResultsFile::DeleteUser(5); });
        measure(add, [&] { ResultsFile::AddUser(deleted); });
        measure(list, [&] { ResultsFile::ListUsers(); });
        // What every operation above pays for sharing the folder.
        measure(lock, [&] { const DataFileLock held(ResultsFile::path()); });
    }
    std::printf("results file of %d users (%d bytes) in %s, %d repetitions\n", ResultsLayout::kMaxUsers,
                ResultsLayout::kMaxUsers * ResultsLayout::kRecordSize, qPrintable(temporary.path()), repetitions);
    print("RecordResult", record);
    print("DeleteUser", remove);
    print("AddUser (the 12th user again)", add);
    print("ListUsers", list);
    print("the lock alone (taken, released)", lock);
    return 0;
}
