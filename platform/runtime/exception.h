#pragma once

#include <QString>
#include <exception>

// Base class of every failure the library raises. Callers catch this class; the
// derived classes only tell the kind of failure apart. The message is kept as the
// QString the system reports; what() offers it as UTF-8 for std::exception users.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);
    ~Exception() override = default;

    const QString& Message() const noexcept { return fMessage; }
    const char* what() const noexcept override { return fUtf8.constData(); }

private:
    QString fMessage;
    QByteArray fUtf8;
};

// The message of the exception being handled, for a log line: the library's own message,
// what() of any other standard exception, else "unknown exception". Call it only inside
// a catch block.
QString CurrentExceptionText();

// A text that does not convert to the number or date asked for.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// A value outside the range of the field that receives it.
class ERangeError : public Exception
{
public:
    using Exception::Exception;
};

// Errors of string and pointer lists (index out of range, sorted-list misuse, duplicates).
class EStringListError : public Exception
{
public:
    using Exception::Exception;
};

// The silent abort: it stops what runs, and whoever handles errors shows nothing for it.
class EAbort : public Exception
{
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// File-system failures: a file that cannot be opened, read or written.
class EFileError : public Exception
{
public:
    using Exception::Exception;
};
