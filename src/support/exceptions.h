#pragma once

#include <QString>
#include <exception>
#include <string>

namespace ordexa {

// Failures travel as exceptions that carry a class name and a message: the import scan
// decides by class name which failures leave a job file for the next scan, and the log
// line prints both.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_what(m_message.toStdString()) {}
    const QString& message() const { return m_message; }
    virtual QString className() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return m_what.c_str(); }
    // Whether the part that failed has shown the message in its own error box before passing
    // the failure on; whoever catches it then shows no second box.
    bool shown() const { return m_shown; }
    void markShown() { m_shown = true; }

private:
    QString m_message;
    std::string m_what;
    bool m_shown = false;
};

#define ORDEXA_EXCEPTION_CLASS(Name, Base)                                                                   \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        QString className() const override { return QStringLiteral(#Name); }                                 \
    };

ORDEXA_EXCEPTION_CLASS(EStreamError, Exception)
ORDEXA_EXCEPTION_CLASS(EFOpenError, EStreamError)
ORDEXA_EXCEPTION_CLASS(EFCreateError, EStreamError)
ORDEXA_EXCEPTION_CLASS(EPrinter, Exception)
ORDEXA_EXCEPTION_CLASS(EConvertError, Exception)
ORDEXA_EXCEPTION_CLASS(EIntError, Exception)
ORDEXA_EXCEPTION_CLASS(ERangeError, EIntError)
ORDEXA_EXCEPTION_CLASS(EDivByZero, EIntError)
ORDEXA_EXCEPTION_CLASS(EDatabaseError, Exception)
ORDEXA_EXCEPTION_CLASS(EAbort, Exception)

#undef ORDEXA_EXCEPTION_CLASS

// An input/output error carries the system's error code (103: file not open).
class EInOutError : public Exception {
public:
    EInOutError(int errorCode, const QString& message) : Exception(message), m_errorCode(errorCode) {}
    explicit EInOutError(int errorCode);
    int errorCode() const { return m_errorCode; }
    QString className() const override { return QStringLiteral("EInOutError"); }

    static constexpr int FileNotOpen = 103;

private:
    int m_errorCode;
};

} // namespace ordexa
