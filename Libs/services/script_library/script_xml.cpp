// AsXML of the script classes: each writes its own fields of plain kinds (numbers,
// Booleans, enumerations, texts) as one element, in the order the classes declare them.
// Lists, frames, ranges, objects and events are not written.
#include "Libs/services/script/script_function.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script/script_token.h"
#include "Libs/services/script/script_value.h"
#include "Libs/services/xml/xml_object_writer.h"

namespace framework {

// Pairs each written field's name with a pointer to its member. AsXML names no fields itself, so a
// member without an entry here does not reach the XML.
const THtPropertyTable<TParser>& TParser::PropertyTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls rebuild nothing.
    static const THtPropertyTable<TParser> table({
        HtField("VarCount", &TParser::VarCount),
        HtField("ExStackCount", &TParser::ExStackCount),
        HtField("BoolStackCount", &TParser::BoolStackCount),
        HtField("ContinueFlag", &TParser::ContinueFlag),
        HtField("BreakFlag", &TParser::BreakFlag),
        HtField("ExitFlag", &TParser::ExitFlag),
        HtField("CurrentToken", &TParser::CurrentToken),
        HtField("Script", &TParser::Script),
        HtField("ErrorPos", &TParser::ErrorPos),
        HtField("UsesDirectory", &TParser::UsesDirectory),
        HtField("SilentMode", &TParser::SilentMode),
        HtField("Tag", &TParser::Tag),
    });
    return table;
}

// The Tag handed on is the parameter, which hides the parser's own field Tag inside this method;
// that field is reached through its table entry instead.
std::unique_ptr<TXMLNode> TParser::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

const THtPropertyTable<TToken>& TToken::PropertyTable()
{
    // TokenType is the one entry here that states its kind, tkEnumeration; the others leave the
    // kind to HtField.
    static const THtPropertyTable<TToken> table({
        HtField("TokenType", &TToken::TokenType, tkEnumeration),
        HtField("Name", &TToken::Name),
        HtField("Source", &TToken::Source),
        HtField("VarIndex", &TToken::VarIndex),
        HtField("IsParam", &TToken::IsParam),
        HtField("isObject", &TToken::isObject),
    });
    return table;
}

std::unique_ptr<TXMLNode> TToken::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

const THtPropertyTable<TParserFunc>& TParserFunc::PropertyTable()
{
    // A renamed member stops the build here, but the quoted name is separate and has to be changed
    // by hand.
    static const THtPropertyTable<TParserFunc> table({
        HtField("TokenIndex", &TParserFunc::TokenIndex),
        HtField("IsExternal", &TParserFunc::IsExternal),
        HtField("ParamCount", &TParserFunc::ParamCount),
        HtField("ResultType", &TParserFunc::ResultType),
        HtField("DllName", &TParserFunc::DllName),
        HtField("FunName", &TParserFunc::FunName),
    });
    return table;
}

std::unique_ptr<TXMLNode> TParserFunc::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

// V is a script value, not a plain field, so its entry is made by hand: a function converts it
// with ValueToText, and the kind is tkString to match.
const THtPropertyTable<TVarClass>& TVarClass::PropertyTable()
{
    // The value as the script shows it as text.
    static const THtPropertyTable<TVarClass> table({
        object_to_xml_detail::Entry<TVarClass>("V", tkString, [](const TVarClass& c) { return ValueToText(c.V); },
                                               mkField),
    });
    return table;
}

std::unique_ptr<TXMLNode> TVarClass::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

} // namespace framework
