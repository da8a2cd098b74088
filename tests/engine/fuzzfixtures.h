#pragma once

#include <QDir>
#include <QStringList>

// The texts kept from fuzzing that once broke the parser or the evaluator, by file pattern.
inline QStringList fuzzFixtureTexts(const QString& pattern) {
    QStringList texts;
    const QDir fixtures(ORDEXA_SOURCE_DIR "/tests/engine/fixtures");
    for (const QFileInfo& file : fixtures.entryInfoList({pattern}, QDir::Files)) {
        QFile input(file.filePath());
        if (input.open(QIODevice::ReadOnly))
            texts.append(QString::fromUtf8(input.readAll()));
    }
    return texts;
}
