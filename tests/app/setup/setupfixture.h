/*
 * Gives the setup dialog tests a temporary home and records what would have been shown to the
 * user. SetupHome points the environment at its folder and registers its recorder, so it must
 * exist before the dialog does; tests then prepare and inspect the store through store() and
 * stored().
 */
#pragma once

#include "config/registrystore.h"
#include "support/interaction.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

// What the setup dialog would have shown.
class RecordingInteraction : public ordexa::Interaction {
public:
    void showException(const ordexa::Exception& error) override { errors << error.message(); }
    void showMessage(const QString& text) override { messages << text; }
    void showError(const QString& text) override { errors << text; }
    QStringList errors;
    QStringList messages;
};

// A home of its own for the dialog: the settings store, the autostart and file-type folders.
class SetupHome {
public:
    SetupHome() {
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
        qputenv("XDG_DATA_HOME", dataHome().toUtf8());
        ordexa::setInteraction(&interaction);
    }
    // Unregisters the recorder before it is destroyed, so no pointer to it stays behind.
    ~SetupHome() { ordexa::setInteraction(nullptr); }

    QString configHome() const { return m_home.path() + "/config"; }
    QString dataHome() const { return m_home.path() + "/data"; }

    // An empty store and nothing shown yet.
    void reset() {
        // The recorder is assigned over rather than replaced, so the pointer registered in the
        // constructor stays valid.
        QDir(configHome()).removeRecursively();
        QDir(dataHome()).removeRecursively();
        interaction = RecordingInteraction();
    }

    static void store(const QString& storeName, const QString& section, const QString& name,
                      const QString& value) {
        ordexa::RegistryStore().writeString("\\SOFTWARE\\Korvane\\" + storeName + "\\" + section, name,
                                            value);
    }
    static QString stored(const QString& storeName, const QString& section, const QString& name) {
        for (const auto& value :
             ordexa::RegistryStore().readKey("\\SOFTWARE\\Korvane\\" + storeName + "\\" + section).values)
            if (value.name == name)
                return value.data;
        // Lets a comparison tell a missing value from one stored as an empty string.
        return "<absent>";
    }

    RecordingInteraction interaction;

private:
    QTemporaryDir m_home;
};
