#pragma once

#include "html/markup/nodes/html_node.h"
#include "html/markup/nodes/html_parser.h"

#include <QString>
#include <QStringList>
#include <string>

// Compact text forms (UTF-8) of parser items and node trees, so that a test states the
// whole expected result in one line.

// Every item of `markup`: <tag a=v> for a start tag ("/>" when closed), </tag> for an end
// tag, 'text', !'comment', [cdata], script'body' / style'body' for raw bodies.
inline std::string DumpItems(const QString& markup, bool xmlMode = false, bool caseSensitive = false,
                             bool slashClosesUnquoted = false)
{
    THtmlParser HP(markup, xmlMode);
    HP.CaseSensitive = caseSensitive;
    HP.SlashClosesUnquoted = slashClosesUnquoted;
    QStringList items;
    while (HP.NextItem()) {
        QString item;
        switch (HP.TagType) {
        case htIdent:
            item = (HP.IsCloseTag ? QStringLiteral("</") : QStringLiteral("<")) + HP.Tag;
            for (int32_t i = 0; i < HP.Attributes.Count(); ++i)
                item += u' ' + HP.Attributes.Names(i) + u'=' + HP.Attributes.GetValue(i);
            item += HP.TagClosed ? QStringLiteral("/>") : QStringLiteral(">");
            break;
        case htString: item = u'\'' + HP.Value + u'\''; break;
        case htComment: item = QStringLiteral("!'") + HP.Value + u'\''; break;
        case htCData: item = u'[' + HP.Value + u']'; break;
        case htScript:
        case htStyle: item = HP.Tag + u'\'' + HP.Value + u'\''; break;
        default: item = QStringLiteral("?"); break;
        }
        items << item;
    }
    return items.join(u' ').toStdString();
}

// A node and its subtree: tag[a=v](children) for elements (no brackets without
// attributes, no parentheses without a child list), 'text', !'comment', [cdata];
// script and style show their content after the tag.
inline QString DumpNode(const THTMLNode* node)
{
    QString out;
    if (node->Tag().isEmpty())
        return node->TagType == htCData ? u'[' + node->Content() + u']' : u'\'' + node->Content() + u'\'';
    if (node->Tag() == u"!")
        return QStringLiteral("!'") + node->Content() + u'\'';
    out = node->Tag();
    if (node->Attributes() && node->Attributes()->Count() > 0) {
        QStringList attrs;
        for (int32_t i = 0; i < node->Attributes()->Count(); ++i)
            attrs << node->Attributes()->Names(i) + u'=' + node->Attributes()->GetValue(i);
        out += u'[' + attrs.join(u' ') + u']';
    }
    if (!node->Content().isEmpty())
        out += u'\'' + node->Content() + u'\'';
    if (node->Count() > 0) {
        QStringList children;
        for (const THTMLNode* child : *const_cast<THTMLNode*>(node)->Nodes())
            children << DumpNode(child);
        out += u'(' + children.join(u' ') + u')';
    }
    return out;
}

inline std::string DumpTree(const THTMLNode* node)
{
    return DumpNode(node).toStdString();
}

// The children of a root filled by Parse.
inline std::string DumpParsed(const QString& markup)
{
    THTMLNode root;
    root.Parse(markup);
    QStringList children;
    if (root.Count() > 0)
        for (const THTMLNode* child : *root.Nodes())
            children << DumpNode(child);
    return children.join(u' ').toStdString();
}
