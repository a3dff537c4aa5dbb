/*
 * Checks the conversion of IPv4 addresses between text and a 32-bit number, and the splitting and
 * rewriting of addresses of the form host:port/path. Refused input is part of the contract: the IP
 * test compares the whole error message, the URL test the exception type and the untouched host.
 */
#include "Libs/services/text/address_routines.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

using namespace framework;

TEST(AddressRoutines, IPRoundTripsAndRefusesWhatIsNoAddress)
{
    for (const char* ip : {"192.168.1.20", "0.0.0.0", "255.255.255.255", "10.0.200.7"})
        EXPECT_EQ(IPtoStr(StrToIP(QString::fromLatin1(ip))), QString::fromLatin1(ip));
    EXPECT_EQ(StrToIP(u"1.2.3.4"_qs), 0x01020304u);
    EXPECT_EQ(StrToIP(u"001.02.3.04"_qs), 0x01020304u);
    // The first group is the highest byte: C0 is 192, A8 is 168, 01 is 1 and 14 is 20.
    EXPECT_EQ(IPtoStr(0xC0A80114u), u"192.168.1.20"_qs);

    // A group above 255 and a fifth group are refused, not wrapped or dropped.
    for (const char* bad : {"1.2.3", "1.2.3.256", "9.1.2.3.4", "1.2..4", "1.2.3.4 ", "a.b.c.d", "1.2.3.x",
                            "", "1.2.3.99999999999"})
        EXPECT_EQ(ErrorText([bad] { StrToIP(QString::fromLatin1(bad)); }),
                  u"Incorrect IP: "_qs + QString::fromLatin1(bad) + u". "_qs)
            << bad;
}

TEST(AddressRoutines, SplitURLNeedsAPort)
{
    struct Case { const char *address, *host, *path; int32_t port; };
    const Case cases[] = {
        {"server:8080/soap/service", "server", "/soap/service", 8080},
        {"server:80", "server", "", 80},
        {"10.0.0.1:443/", "10.0.0.1", "/", 443},
        {":21/files", "", "/files", 21},
    };
    for (const Case& c : cases) {
        QString host;
        QString path;
        // No case expects -1, so a call that left the port unset would show up.
        int32_t port = -1;
        SplitURL(QString::fromLatin1(c.address), host, path, port);
        EXPECT_EQ(host, QString::fromLatin1(c.host)) << c.address;
        EXPECT_EQ(path, QString::fromLatin1(c.path)) << c.address;
        EXPECT_EQ(port, c.port) << c.address;
    }
    for (const char* bad : {"server", "server:/path", "server:http/x", "http://server:80/x"}) {
        // The host is filled beforehand to show that a refused address writes nothing into it.
        QString host = u"kept"_qs;
        QString path;
        int32_t port = 0;
        EXPECT_THROW(SplitURL(QString::fromLatin1(bad), host, path, port), EConvertError) << bad;
        EXPECT_EQ(host, u"kept"_qs) << bad;
    }
    EXPECT_EQ(SetURLPort(u"server:8080/soap"_qs, 9090), u"server:9090/soap"_qs);
    EXPECT_THROW(SetURLPort(u"server/soap"_qs, 9090), EConvertError);
}
