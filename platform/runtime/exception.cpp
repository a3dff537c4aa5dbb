/*
 * Keeps an exception's text together with its UTF-8 copy, and reads the text of the exception
 * being handled by rethrowing it.
 */
#include "platform/runtime/exception.h"

Exception::Exception(QString message)
    : fMessage(std::move(message)), fUtf8(fMessage.toUtf8())
{
}

QString CurrentExceptionText()
{
    try {
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}
