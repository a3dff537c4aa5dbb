#include "html/markup/strings/fast_string.h"

#include <algorithm>
#include <cstring>

TFastString::TFastString(int32_t ADelta)
    : Delta(ADelta)
{
}

TFastString::~TFastString()
{
    Clear();
}

char16_t* TFastString::Reserve(int32_t length)
{
    if (Last->Size - Last->Len < length) {
        if (Last->Data) {
            Last->Next = std::make_unique<TFSNode>();
            Last = Last->Next.get();
        }
        const int32_t size = std::max(Delta, length);
        Last->Data = std::make_unique_for_overwrite<char16_t[]>(size);
        Last->Size = size;
        Last->Len = 0;
    }
    char16_t* dest = Last->Data.get() + Last->Len;
    Last->Len += length;
    TotalLen += length;
    return dest;
}

TFastString& TFastString::Add(QStringView s)
{
    if (s.isEmpty())
        return *this;
    const auto length = static_cast<int32_t>(s.size());
    std::memcpy(Reserve(length), s.utf16(), sizeof(char16_t) * length);
    return *this;
}

TFastString& TFastString::Add(QLatin1String s)
{
    if (s.isEmpty())
        return *this;
    const auto length = static_cast<int32_t>(s.size());
    char16_t* dest = Reserve(length);
    const char* src = s.data();
    for (int32_t i = 0; i < length; ++i)
        dest[i] = static_cast<unsigned char>(src[i]);
    return *this;
}

void TFastString::ToString(QString& s) const
{
    s.resize(TotalLen);
    char16_t* dest = reinterpret_cast<char16_t*>(s.data());
    for (const TFSNode* node = &First; node; node = node->Next.get()) {
        if (node->Len > 0)
            std::memcpy(dest, node->Data.get(), sizeof(char16_t) * node->Len);
        dest += node->Len;
    }
}

QString TFastString::ToString() const
{
    QString s;
    ToString(s);
    return s;
}

void TFastString::Clear()
{
    // Unlink the chain one node at a time so that a long chain does not recurse.
    std::unique_ptr<TFSNode> next = std::move(First.Next);
    while (next)
        next = std::move(next->Next);
    First.Data.reset();
    First.Size = 0;
    First.Len = 0;
    Last = &First;
    TotalLen = 0;
}

int32_t TFastString::PosOf(QStringView s) const
{
    const auto m = static_cast<int32_t>(s.size());
    if (m == 0 || m > TotalLen)
        return 0;
    // Search each chunk together with the last m - 1 units before it, so that a match
    // may span any number of chunks. Matches have one length, so the first one found
    // (the one ending earliest) is also the one starting earliest.
    QString window;
    int32_t windowStart = 0; // 0-based offset of window[0] in the whole text
    for (const TFSNode* node = &First; node; node = node->Next.get()) {
        if (node->Len == 0)
            continue;
        window.append(QStringView(node->Data.get(), node->Len));
        const qsizetype hit = window.indexOf(s);
        if (hit >= 0)
            return windowStart + static_cast<int32_t>(hit) + 1;
        const auto keep = std::min<qsizetype>(window.size(), m - 1);
        windowStart += static_cast<int32_t>(window.size() - keep);
        window = window.right(keep);
    }
    return 0;
}

bool TFastString::StartsWith(QStringView s) const
{
    if (s.isEmpty() || TotalLen == 0 || s.size() > TotalLen)
        return false;
    qsizetype done = 0;
    for (const TFSNode* node = &First; node && done < s.size(); node = node->Next.get()) {
        const qsizetype n = std::min<qsizetype>(node->Len, s.size() - done);
        if (QStringView(node->Data.get(), n) != s.mid(done, n))
            return false;
        done += n;
    }
    return done == s.size();
}
