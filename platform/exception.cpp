/*
 * Keeps the message and its UTF-8 bytes, converted once at construction.
 */
#include "platform/exception.h"

Exception::Exception(QString message)
    : fMessage(std::move(message)), fUtf8(fMessage.toUtf8())
{
}
