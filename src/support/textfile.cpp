/*
 * Keeps one C stream per object and flushes it after each line, so a written line does not wait in
 * the buffer. OpenNew creates or empties the named file but leaves IsOpen false; OpenAppend,
 * called after it, closes that stream and opens its own at the end of the file.
 */
#include "support/textfile.h"

#include "support/codepage.h"
#include "support/exceptions.h"

#include <QFile>
#include <cerrno>

namespace ordexa {

TzrTextFile::TzrTextFile(QObject* owner) : QObject(owner) {}

TzrTextFile::~TzrTextFile() {
    if (m_file)
        closeHandle(false);
}

void TzrTextFile::SetFileName(const QString& fileName) {
    if (fileName == m_fileName)
        return;
    if (!m_fileName.isEmpty())
        CloseFile();
    m_fileName = fileName;
}

bool TzrTextFile::WriteLine(const QString& text) {
    if (!m_file) {
        m_lastIOResult = EInOutError::FileNotOpen;
        throw EInOutError(EInOutError::FileNotOpen);
    }
    const QByteArray line = codepage::toAnsi(text) + "\r\n";
    m_lastIOResult = std::fwrite(line.constData(), 1, line.size(), m_file) == size_t(line.size()) ? 0 : errno;
    if (std::fflush(m_file) != 0)
        throw EInOutError(errno);
    return m_lastIOResult == 0;
}

void TzrTextFile::CloseFile() {
    if (m_isOpen)
        closeHandle(true);
    m_isOpen = false;
}

// The members are cleared before fclose, so a throw leaves the object closed and the destructor
// finds no stream to close a second time.
void TzrTextFile::closeHandle(bool checked) {
    std::FILE* file = m_file;
    m_file = nullptr;
    m_isOpen = false;
    if (file && std::fclose(file) != 0 && checked)
        throw EInOutError(errno);
}

bool TzrTextFile::OpenNew() {
    if (m_file)
        closeHandle(false);
    std::FILE* file = std::fopen(QFile::encodeName(m_fileName).constData(), "wb");
    m_lastIOResult = file ? 0 : errno;
    // Creating is only a step towards appending: the handle is not the one IsOpen speaks of.
    m_file = file;
    return m_lastIOResult == 0;
}

bool TzrTextFile::OpenAppend() {
    if (m_file)
        closeHandle(false);
    // Mode "r+b" fails on a missing file instead of creating it, and LastIOResult then holds the
    // reason.
    std::FILE* file = std::fopen(QFile::encodeName(m_fileName).constData(), "r+b");
    if (file && std::fseek(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        file = nullptr;
    }
    m_lastIOResult = file ? 0 : errno;
    m_file = file;
    m_isOpen = file != nullptr;
    return m_isOpen;
}

} // namespace ordexa
