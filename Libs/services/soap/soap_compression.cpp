// zlib streams behind the "$ZIP$" marker of compressed SOAP requests and answers.

#include "Libs/services/soap/soap_client.h"

#include "platform/runtime/exception.h"

#include <zlib.h>

namespace framework {

QByteArray DeflateSOAPData(const QByteArray& data)
{
    // compressBound gives the largest size the result can take, so one compress2 call is enough.
    // The call reads size as the room in out and overwrites it with the length written, to which
    // out is then cut.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  uLong(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw Exception(QStringLiteral("Client: cannot compress the SOAP request"));
    out.resize(qsizetype(size));
    return out;
}

// Decompresses in chunks of 64 KB, since a zlib stream does not tell the size of its result
// beforehand. Limit counts bytes, and a result of exactly Limit bytes still passes.
QByteArray InflateSOAPData(const QByteArray& data, qsizetype Limit)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw Exception(QStringLiteral("Client: cannot decompress the SOAP response"));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    QByteArray out;
    char chunk[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof(chunk) - stream.avail_out);
        // Tested before the append, so out never grows past Limit, however far a small input
        // expands.
        if (out.size() + produced > Limit) {
            inflateEnd(&stream);
            throw Exception(QStringLiteral("Client: compressed SOAP response is larger than %1 MB").arg(Limit >> 20));
        }
        out.append(chunk, produced);
    }
    inflateEnd(&stream);
    // An empty or truncated input ends the loop with Z_BUF_ERROR, so leaving the loop does not yet
    // mean the result is complete.
    if (status != Z_STREAM_END)
        throw Exception(QStringLiteral("Client: compressed SOAP response is not a valid zlib stream"));
    return out;
}

} // namespace framework
