// Exception classes of the component framework. Every exception carries the
// message a user sees; the system's own errors (the engine's, a run's, the
// script host's, the databases') derive from Exception.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace lum {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

#define LUM_EXCEPTION(Name, Base)              \
    class Name : public Base {                 \
    public:                                    \
        using Base::Base;                      \
    }

LUM_EXCEPTION(EConvertError, Exception);        // a text or value that does not convert
LUM_EXCEPTION(ERangeError, Exception);          // a value outside its type's range
LUM_EXCEPTION(EListError, Exception);           // list index out of bounds, duplicates
LUM_EXCEPTION(EStringListError, EListError);
LUM_EXCEPTION(EComponentError, Exception);      // naming and ownership rules
LUM_EXCEPTION(EInvalidOperation, Exception);
LUM_EXCEPTION(EPropertyError, Exception);       // a property that does not exist
LUM_EXCEPTION(EPropertyConvertError, Exception);  // a value of the wrong kind for a property
LUM_EXCEPTION(EClassNotFound, Exception);
LUM_EXCEPTION(EVariantError, Exception);
LUM_EXCEPTION(EStreamError, Exception);
LUM_EXCEPTION(EFilerError, EStreamError);
LUM_EXCEPTION(EReadError, EFilerError);
LUM_EXCEPTION(EWriteError, EFilerError);
LUM_EXCEPTION(EFOpenError, EStreamError);
LUM_EXCEPTION(EFCreateError, EStreamError);
LUM_EXCEPTION(EOSError, Exception);

}  // namespace lum
