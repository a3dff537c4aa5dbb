#pragma once

#include <QString>
#include <bitset>
#include <cstdint>

// A set of characters 0..255; characters above 255 are never members.
using TCharSet = std::bitset<256>;
TCharSet CharSet(const char* members);

// The operations of the character cursor, for code that holds a cursor without knowing
// its class (held through std::shared_ptr or owned through std::unique_ptr).
class IStringParser
{
public:
    virtual ~IStringParser() = default;

    virtual char16_t GetCurrent() const = 0;
    virtual void Init(const QString& text) = 0;
    virtual void ReadWord(QString& word) = 0;
    virtual void ReadParam(QString& param) = 0;
    virtual void ReadtoChar(char16_t c, QString& result, bool doSkipBlanks) = 0;
    virtual void ReadtoChars(const TCharSet& set, QString& result) = 0;
    virtual bool Empty() const = 0;
    virtual void Skip(int32_t n) = 0;
    virtual void Skipto(char16_t c) = 0;
    virtual int32_t ReadInt() = 0;
    virtual int32_t ReadHex() = 0;
    virtual float ReadNum() = 0;
    virtual int32_t Pos() const = 0;
    virtual void SkipBlanks() = 0;
    virtual void SkipEndBlanks() = 0;
    virtual QString Tail() const = 0;
    virtual const char16_t* PTail() const = 0;
    virtual int32_t CharPos(char16_t c) const = 0;
    virtual char16_t Next() = 0;
};

// A character cursor over a text, shared by the markup tokenizer, the CSS tokenizer and
// the SVG and template code. Positions are 1-based; "blanks" are the units 1 to 32; the
// cursor never moves past the end of the text. The class is final, so calls through a
// TStringParser are direct and inlined.
class TStringParser final : public IStringParser
{
public:
    TStringParser() { Init(QString()); }
    explicit TStringParser(const QString& text) { Init(text); }

    void Init(const QString& text) override;

    bool Empty() const override { return p >= fEnd; }
    char16_t GetCurrent() const override { return p < fEnd ? *p : u'\0'; }
    char16_t Current() const { return GetCurrent(); }
    char16_t Next() override;          // moves one character, returns the new current unit
    int32_t Pos() const override { return static_cast<int32_t>(p - fBegin) + 1; }
    QString Tail() const override;     // the rest of the text from the cursor
    const char16_t* PTail() const override { return p; }
    int32_t Length() const { return static_cast<int32_t>(fEnd - fBegin); }
    const QString& Text() const { return s; }
    // Distance to the next c, the current character counting 1; 0 when there is none.
    int32_t CharPos(char16_t c) const override;

    void Skip(int32_t n) override;
    void Skipto(char16_t c) override;
    void SkipBlanks() override;
    void SkipEndBlanks() override;

    void ReadWord(QString& word) override;
    void ReadParam(QString& param) override;
    void ReadtoChar(char16_t c, QString& result, bool doSkipBlanks) override;
    void ReadtoChars(const TCharSet& set, QString& result) override;
    int32_t ReadInt() override;
    int32_t ReadHex() override;
    float ReadNum() override;

    bool StartsWith(QStringView lowerCasePrefix) const;

private:
    friend class THTMLTokenizer; // scans the text through the raw pointers

    bool SkipToNumber(bool& negative); // blanks, one optional comma, blanks, the sign; false at the end
    void SetCursor(int32_t offset);

    QString s;
    const char16_t* fBegin = nullptr;
    const char16_t* fEnd = nullptr;
    const char16_t* p = nullptr;
};
