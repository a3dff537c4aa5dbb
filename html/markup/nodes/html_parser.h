#pragma once

#include "html/markup/nodes/html_attributes.h"
#include "html/markup/nodes/html_tokenizer.h"
#include "html/markup/strings/name_cache.h"

#include <QString>
#include <memory>

// Assembles markup tokens into items: start tags with their attributes, end tags, text,
// comments and processing instructions, CDATA sections and the raw bodies of script and
// style elements. It never raises on malformed markup and never reads past the end.
//
//   item          Tag                 TagType              Value      TagClosed  IsCloseTag
//   start tag     name                htIdent              unchanged  "/" seen   false
//   end tag       name                htIdent              unchanged  false      true
//   script/style  "script"/"style"    htScript/htStyle     raw body   true       false
//   text          empty               htString             text       true       false
//   comment, PI   empty               htComment            inner text true       false
//   CDATA         empty               htCData              inner text true       false
//
// Names are lower-cased unless CaseSensitive is set. In XML mode script and style are
// ordinary elements.
class THtmlParser
{
public:
    THtmlParser(const QString& s, bool AXMLMode);
    ~THtmlParser();
    THtmlParser(const THtmlParser&) = delete;
    THtmlParser& operator=(const THtmlParser&) = delete;

    // Reads the next item; false when there is none (a tag cut off by the end of the
    // text yields none).
    bool NextItem();
    // The item's attributes in a block of their exact number (unallocated when there are
    // none); Attributes is left empty.
    THtAttributes TakeAttributes() { return Attributes.TakeExact(); }

    QString attrname;  // scratch: the attribute being read
    QString attrvalue;
    THTMLTokenType TagType = htUnknown;
    QString Tag;
    int32_t TagPos = 0; // 1-based position of the tag's name in the text
    QString Value;
    bool TagClosed = false;
    bool IsCloseTag = false;
    // The item's attributes, emptied when the next item is read; the list keeps its
    // block for the items to come. A consumer that keeps them takes them (TakeAttributes).
    THtAttributes Attributes;
    std::unique_ptr<THTMLTokenizer> Tokenizer; // nil for an empty text
    bool CaseSensitive = false;
    // Nesting depth of the tree being built from this parser; kept by the node builder.
    int32_t Depth = 0;
    // Set by the node builder when an element moved itself up to an ancestor while it was
    // parsed (an implicit end tag): the nodes it left end, and the items that follow go
    // to that ancestor, with the end tag the moved element handed up (ResumeClose).
    const void* ResumeAt = nullptr;
    QString ResumeClose;
    // Set by a consumer while it reads markup that writes empty elements as "<x a=1/>"
    // (SVG inside HTML): a "/" right before ">" then ends an unquoted attribute value and
    // closes the tag, instead of being the value's last character as in HTML.
    bool SlashClosesUnquoted = false;

private:
    bool ReadToken();
    bool ReadNonBlank();
    bool ReadTagRemainder();
    bool ReadAttribute();
    bool Unquoted(const THTMLToken& token) const;
    void CloseAfterUnquoted();
    void SkipRawEndTag();
    void StoreAttribute();
    const QString& Normalise(QStringView name);
    QString InternValue(QStringView value);

    TNameCache fNames;
    TNameCache fValues; // short values repeat (class names, cell texts, line breaks)
    bool fPending = false; // the current token is to be read again
};
