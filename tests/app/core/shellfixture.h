#pragma once

#include "app/core/jobhandlers.h"
#include "app/core/shellinteraction.h"
#include "app/core/shellsettings.h"
#include "support/exceptions.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <functional>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// An import folder with settings, job handlers that record what they were handed (and take the
// file away as real handlers do, or fail as told), and an interaction that records its boxes.
namespace shellfixture {

using namespace ordexa;
using namespace ordexa::app;

class MemorySettings : public ShellSettings {
public:
    MemorySettings() { setup.settleTime = 0; } // the scan takes a file at once unless a test says otherwise

    QHash<WorkFolder, QString> folders;
    bool errorsShown = true;
    int saves = 0;
    QList<render::RunMode> configured;
    SetupValues setup;

    QString folderText(WorkFolder folder) const override { return folders.value(folder); }
    void setFolderText(WorkFolder folder, const QString& text) override { folders[folder] = text; }
    bool showErrors() const override { return errorsShown; }
    void save() override { ++saves; }
    void configure(render::RunMode mode) override { configured << mode; }
    SetupValues values() const override { return setup; }
};

class RecordingHandlers : public JobHandlers {
public:
    QStringList handed; // "kind name"
    QString lastPath;   // where the last file handed over lay (claimed by the scan)
    // A file name and the error its handler raises.
    QHash<QString, std::function<void()>> failures;

    void printTextJob(const QString& path) override { take("kvt", path); }
    void processKvxJob(const QString& path, bool unattended, bool mayAskDuplicate) override {
        take(QStringLiteral("kvx%1%2").arg(unattended ? "" : " manual").arg(mayAskDuplicate ? " ask" : ""),
             path);
    }
    QString convertKvcJob(const QString& path) override {
        take("kvc", path);
        return {};
    }
    QString convertIniJob(const QString& path) override {
        take("ini", path);
        return {};
    }

private:
    void take(const QString& kind, const QString& path) {
        const QString name = QFileInfo(path).fileName();
        handed << kind + ' ' + name;
        lastPath = path;
        if (const auto failure = failures.constFind(name); failure != failures.cend())
            (*failure)();
        QFile::remove(path);
    }
};

class RecordingInteraction : public ShellInteraction {
public:
    int importPathBoxes = 0;
    QStringList failureBoxes;
    bool answerAbort = false;
    QStringList status;

    void importPathNotSet() override { ++importPathBoxes; }
    bool abortAfterFailure(const QString& text) override {
        failureBoxes << text;
        return answerAbort;
    }
    void setJobStatus(const QString& text) override { status << text; }
    void importFolderServedElsewhere(const QString& text) override { servedElsewhere << text; }
    void notice(const QString& text) override { notices << text; }

    QStringList servedElsewhere;
    QStringList notices;
};

// While it lives, file permissions hold for this thread even when it runs as root: the
// capabilities that override them are lowered (and raised again afterwards).
class PermissionsEnforced {
public:
    PermissionsEnforced() { set(false); }
    ~PermissionsEnforced() { set(true); }
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

private:
    static void set(bool overriding) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0)
            return;
        const quint32 overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        data[0].effective =
            overriding ? data[0].effective | (data[0].permitted & overrides) : data[0].effective & ~overrides;
        ::syscall(SYS_capset, &header, data);
    }
};

struct DropFolder {
    QTemporaryDir root;
    QString path() const { return root.path(); }

    // A job file that has settled: written a while ago.
    QString drop(const QString& name, const QByteArray& content = "job", bool settled = true) const {
        const QString file = root.filePath(name);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(content);
        out.close();
        if (settled) {
            out.open(QIODevice::ReadWrite);
            out.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime);
        }
        return file;
    }
    bool has(const QString& name) const { return QFileInfo::exists(root.filePath(name)); }
};

} // namespace shellfixture
