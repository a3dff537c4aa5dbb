#pragma once

#include <QString>
#include <bitset>
#include <cstdint>

// A set of characters 0..255; characters above 255 are never members.
using TCharSet = std::bitset<256>;
TCharSet CharSet(const char* members);

// A character cursor over a text, shared by the markup tokenizer, the CSS tokenizer and
// the SVG and template code. Positions are 1-based; "blanks" are the units 1 to 32; the
// cursor never moves past the end of the text.
class TStringParser
{
public:
    TStringParser() { Init(QString()); }
    explicit TStringParser(const QString& text) { Init(text); }

    void Init(const QString& text);

    bool Empty() const { return p >= fEnd; }
    char16_t GetCurrent() const { return p < fEnd ? *p : u'\0'; }
    char16_t Current() const { return GetCurrent(); }
    char16_t Next();                  // moves one character, returns the new current unit
    int32_t Pos() const { return static_cast<int32_t>(p - fBegin) + 1; }
    QString Tail() const;             // the rest of the text from the cursor
    const char16_t* PTail() const { return p; }
    int32_t Length() const { return static_cast<int32_t>(fEnd - fBegin); }
    const QString& Text() const { return s; }
    int32_t CharPos(char16_t c) const; // distance to the next c, the current one counting 1; 0 when none

    void Skip(int32_t n);
    void Skipto(char16_t c);
    void SkipBlanks();
    void SkipEndBlanks();

    void ReadWord(QString& word);
    void ReadParam(QString& param);
    void ReadtoChar(char16_t c, QString& result, bool doSkipBlanks);
    void ReadtoChars(const TCharSet& set, QString& result);
    int32_t ReadInt();
    int32_t ReadHex();
    float ReadNum();

    bool StartsWith(QStringView lowerCasePrefix) const;

private:
    bool SkipToNumber(); // blanks, one optional comma, blanks; false at the end
    void SetCursor(int32_t offset);

    QString s;
    const char16_t* fBegin = nullptr;
    const char16_t* fEnd = nullptr;
    const char16_t* p = nullptr;
};
