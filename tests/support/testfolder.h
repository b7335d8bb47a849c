#pragma once
// A fresh program folder for one test: an empty temporary folder that the
// windows and file operations use, with the built asset folders linked in
// when a test needs them.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestFolder {
public:
    // `assetFolders`: folders of the built program folder to link in (e.g. "fx_key").
    explicit TestFolder(const QStringList& assetFolders = {});
    ~TestFolder();

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& content) const;
    bool exists(const QString& name) const;
    // Links one file or folder of the built program folder into this folder.
    void linkAsset(const QString& name) const;

    // The built program folder, whose asset folders a test links in.
    static QString builtProgramDir();

private:
    QTemporaryDir dir_;
};
