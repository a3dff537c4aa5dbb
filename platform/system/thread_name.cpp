/*
 * Sets and reads the calling thread's name through pthreads.
 */
#include "platform/system/thread_name.h"

#include <pthread.h>

void SetCurrentThreadName(const char* Name)
{
    pthread_setname_np(pthread_self(), Name);
}

QString CurrentThreadName()
{
    // Linux names take at most 16 bytes, terminator included.
    char name[16] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof(name)) != 0)
        return {};
    return QString::fromUtf8(name);
}
