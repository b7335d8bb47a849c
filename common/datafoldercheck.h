#pragma once
// `orbika --check-data-dir`: what a teacher setting up a classroom (or a
// learner whose course cannot write) wants to know about the data folder in
// use, without a display: the folder, who named it, its owner, group and
// mode, whether this account can write it and the data files in it, and what
// a folder shared by a group still lacks.

#include <QString>

namespace DataFolderCheck {

struct Report {
    QString text; // lines, each ending in a newline
    bool ok = false; // this account can work in the folder
};

// The folder DataFolder chose; `problem` is what the start's choice refused
// (DataFolder::chooseAtStart), empty when nothing was.
Report run(const QString& problem);

} // namespace DataFolderCheck
