#include "platform/images/gif_frame_delays.h"

namespace {

class TGifScanner
{
public:
    explicit TGifScanner(const QByteArray& data) : fData(data) {}

    bool Has(qsizetype count) const { return fPos + count <= fData.size(); }
    uint8_t Byte(qsizetype offset = 0) const { return uint8_t(fData[fPos + offset]); }
    int32_t Word(qsizetype offset) const { return Byte(offset) | (Byte(offset + 1) << 8); }
    void Skip(qsizetype count) { fPos += count; }

    // Skips a chain of data sub-blocks up to and including its zero-length terminator.
    bool SkipSubBlocks()
    {
        while (Has(1)) {
            const uint8_t length = Byte();
            Skip(1 + length);
            if (length == 0)
                return true;
        }
        return false;
    }

private:
    const QByteArray& fData;
    qsizetype fPos = 0;
};

// Size in bytes of a colour table announced by a packed field (flag 0x80, size in the low 3 bits).
qsizetype ColorTableSize(uint8_t packed)
{
    return (packed & 0x80) ? 3 * (qsizetype(1) << ((packed & 0x07) + 1)) : 0;
}

} // namespace

std::vector<int32_t> GifFrameDelays(const QByteArray& data)
{
    std::vector<int32_t> delays;
    if (!data.startsWith("GIF87a") && !data.startsWith("GIF89a"))
        return delays;
    TGifScanner s(data);
    if (!s.Has(13))
        return delays;
    const qsizetype globalTable = ColorTableSize(s.Byte(10));
    s.Skip(13 + globalTable);

    int32_t pendingDelay = 0;
    while (s.Has(1)) {
        const uint8_t introducer = s.Byte();
        if (introducer == 0x21) { // extension: label, then sub-blocks
            if (!s.Has(2))
                break;
            if (s.Byte(1) == 0xF9 && s.Has(8) && s.Byte(2) >= 4)
                pendingDelay = s.Word(4);
            s.Skip(2);
            if (!s.SkipSubBlocks())
                break;
        } else if (introducer == 0x2C) { // image: descriptor, local table, LZW data
            if (!s.Has(10))
                break;
            const qsizetype localTable = ColorTableSize(s.Byte(9));
            s.Skip(10 + localTable + 1); // the byte after the table is the LZW code size
            delays.push_back(pendingDelay);
            pendingDelay = 0;
            if (!s.SkipSubBlocks())
                break;
        } else {
            break; // the trailer (0x3B) or something unreadable
        }
    }
    return delays;
}
