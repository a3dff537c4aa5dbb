#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>

// One chunk of a TFastString: a buffer of Size UTF-16 units of which Len are used.
struct TFSNode
{
    std::unique_ptr<char16_t[]> Data;
    int32_t Size = 0;
    int32_t Len = 0;
    std::unique_ptr<TFSNode> Next;
};

// An append-only string builder. Text is kept in linked chunks that are never moved or
// copied while appending; the whole text is assembled once by ToString. A text is never
// split across chunks: when it does not fit into the last chunk's free room, a new chunk
// of at least Delta units is started and the old chunk's tail stays unused.
class TFastString
{
public:
    explicit TFastString(int32_t ADelta);
    TFastString(const TFastString&) = delete;
    TFastString& operator=(const TFastString&) = delete;
    ~TFastString();

    TFastString& Add(QStringView s);
    TFastString& Add(const QString& s) { return Add(QStringView(s)); }
    TFastString& Add(const char16_t* s) { return Add(QStringView(s)); }
    TFastString& Add(QLatin1String s);
    TFastString& Add(QChar c) { return Add(QStringView(&c, 1)); }

    void ToString(QString& s) const;
    QString ToString() const;
    QString AsString() const { return ToString(); }

    void Clear();
    // 1-based position of the first occurrence of s in the whole text; 0 when absent or
    // when s is empty.
    int32_t PosOf(QStringView s) const;
    // Whether the text begins with s; false for an empty s or an empty builder.
    bool StartsWith(QStringView s) const;

    int32_t TotalLength() const { return TotalLen; }
    int32_t GetDelta() const { return Delta; }

private:
    char16_t* Reserve(int32_t length); // room for length units at the end of the text

    TFSNode First;
    TFSNode* Last = &First;
    int32_t TotalLen = 0;
    int32_t Delta;
};
