/*
 * Fills in the parameters of a dictionary name by cutting out the text between the parentheses,
 * splitting it at commas and looking up each part in the XML nodes or taking it as a literal.
 */
#include "Libs/inspector/dictionary_names.h"

#include "Libs/services/xml/xml_node.h"

namespace framework {

namespace {

QString ParameterValue(const QString& Parameter, const TXMLNode& RowNode, const TXMLNode* CurNode)
{
    if (Parameter.startsWith(QLatin1Char('\'')))
        return Parameter.size() >= 2 ? Parameter.mid(1, Parameter.size() - 2) : QString();
    if (Parameter.startsWith(QStringLiteral("../")))
        return RowNode.Parent ? RowNode.Parent->GetNode(Parameter.mid(3)) : QString();
    return CurNode ? CurNode->GetNode(Parameter) : QString();
}

} // namespace

QString ExpandDictionaryName(const QString& Name, const TXMLNode& RowNode, const TXMLNode* CurNode)
{
    const qsizetype open = Name.indexOf(QLatin1Char('('));
    if (open < 0)
        return Name;
    const QString base = Name.left(open);
    qsizetype close = Name.lastIndexOf(QLatin1Char(')'));
    // Without a closing parenthesis the list runs to the end: "NAME(a" is read like "NAME(a)".
    if (close < open)
        close = Name.size();
    const QString parameters = Name.mid(open + 1, close - open - 1);
    if (parameters.trimmed().isEmpty())
        return base;
    QString joined;
    for (const QString& parameter : parameters.split(QLatin1Char(','))) {
        const QString value = ParameterValue(parameter.trimmed(), RowNode, CurNode);
        // Empty values vanish only while nothing has been joined yet, so the values "", "a", "",
        // "b" give "a,,b".
        if (joined.isEmpty())
            joined = value;
        else
            joined += QLatin1Char(',') + value;
    }
    return joined.isEmpty() ? base : base + QLatin1Char('(') + joined + QLatin1Char(')');
}

} // namespace framework
