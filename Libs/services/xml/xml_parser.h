#pragma once

#include <QString>
#include <QStringView>

class TXMLNode;

// The tag tokenizer of the XML model's parser, and a whole-document parse that tells
// whether the document was complete.

enum TXMLTokenKind { xtName, xtClose, xtSlash, xtBang, xtQuestion, xtValue };

// Whether the character may be part of an element or attribute name: $ % * - . : @ _,
// ASCII digits and letters, and U+00C0 to U+00FF. Nothing above U+00FF is.
bool IsXMLNameChar(QChar c);

// Reads one token inside a tag at the 0-based position sPos and moves sPos behind it:
// ">", "/", "!", "?", a double-quoted value (its entities and character references
// decoded into Value, as DecodeXMLEntities does) or a run of name characters (into Value). At or past the end it answers
// xtName without touching Value or sPos. Raises "Unterminated attribute" for a quote
// without its closing quote and "<position> :Illegal symbol in XML:<text>" for any other
// character.
TXMLTokenKind ReadXMLToken(QStringView ACode, int& sPos, QString& Value);

// Parses ACode into Doc, a node without parent, as TXMLNode::ParseXML does from the
// text's start, and answers whether the root element ended within the text: with "/>" or
// with its whole closing tag. False means the text ran out while the root was open (the
// parser completes it all the same), as it does in a document cut short.
bool ParseXMLDocument(TXMLNode& Doc, QStringView ACode);
