#pragma once

#include <QObject>
#include <QString>
#include <cstdio>

namespace ordexa {

// Writes lines (ANSI text, CR LF) to one named file. Write failures are only recorded in
// LastIOResult; a failing flush or close raises EInOutError.
class TzrTextFile : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)

public:
    explicit TzrTextFile(QObject* owner = nullptr);
    ~TzrTextFile() override;

    QString FileName() const { return m_fileName; }
    virtual void SetFileName(const QString& fileName);

    bool IsOpen() const { return m_isOpen; }
    int LastIOResult() const { return m_lastIOResult; }

    bool WriteLine(const QString& text);
    void CloseFile();
    bool OpenNew();
    bool OpenAppend();

private:
    void closeHandle(bool checked);

    QString m_fileName;
    std::FILE* m_file = nullptr;
    bool m_isOpen = false;
    int m_lastIOResult = 0;
};

} // namespace ordexa
