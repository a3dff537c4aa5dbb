/* A small shared library that the script tests load through "external" declarations:
   one function per kind of parameter and result a script can pass to a library. */
#include <stdint.h>

static int32_t calls;

int32_t tl_add(int32_t a, int32_t b)
{
    ++calls;
    return a + b;
}

int32_t tl_calls(void)
{
    return calls;
}

void tl_touch(void)
{
    ++calls;
}

uint16_t tl_word_twice(uint16_t w)
{
    return (uint16_t)(w * 2u);
}

int32_t tl_not(int32_t b)
{
    return !b;
}

int32_t tl_code(int32_t c)
{
    return c;
}

int32_t tl_length(const uint16_t* s)
{
    int32_t n = 0;
    while (s && s[n])
        ++n;
    return n;
}

int32_t tl_first(const uint16_t* s)
{
    return s ? s[0] : -1;
}

/* A value wider than 16 bits, to see results cut to the declared width. */
int32_t tl_wide(void)
{
    return 0x12345678;
}
