#pragma once

#include <QString>
#include <cstdint>

// IPv4 addresses as numbers and text, and "host:port/path" addresses of the SOAP
// transport.
namespace framework {

// The four bytes of ip in decimal, most significant first ("192.168.1.20").
QString IPtoStr(uint32_t ip);
// A dotted quad as a number, the last group the lowest byte. Exactly four groups of one
// or more digits, each at most 255; anything else raises EConvertError
// "Incorrect IP: " + s + ". ".
uint32_t StrToIP(const QString& s);
// Address split as host ":" port [path]: Host is the text before the first ":" (empty
// without one), Port the number between it and the first "/" after it, Path the rest
// from that "/" on (empty without one). A port that is no integer, or missing, raises
// EConvertError.
void SplitURL(const QString& Address, QString& Host, QString& Path, int32_t& Port);
// Address with its port replaced: Host + ":" + Port + Path, from SplitURL.
QString SetURLPort(const QString& Address, int32_t Port);

} // namespace framework
