// Instance templates from XSD: the elements and attributes a document of a schema needs,
// built by walking the element declaration with its types.
#include "Libs/services/xml/xml_template.h"

#include "Libs/services/xml/xml_parser.h"
#include "platform/system/clock.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"

namespace framework {

namespace {

// The walk ends below this depth: every nested declaration (sequence, choice, complex
// type, element) counts one level, so a type that contains itself stops here.
constexpr int kMaxTemplateDepth = 15;

// Raises the parser's message for the first character of code[start, end) that cannot
// belong to a name. The parser reads a name only as far as such a character and leaves
// the rest of the text unread, so a name holding one would come back as another name,
// or as broken markup once the tree is written.
void CheckNameChars(const QString& code, qsizetype start, qsizetype end)
{
    for (qsizetype i = start; i < end; ++i)
        if (!IsXMLNameChar(code[i]))
            throw Exception(QString::number(i) + QStringLiteral(" :Illegal symbol in XML:") +
                            code.mid(i > 0 ? i - 1 : 0, 20));
}

// A new element parsed from "<name/>", so that a name the parser rejects raises its error.
std::unique_ptr<TXMLNode> NewElement(const QString& name)
{
    const QString code = u'<' + name + QStringLiteral("/>");
    std::unique_ptr<TXMLNode> node = TXMLNode::CreateDoc(code);
    CheckNameChars(code, 1, 1 + name.size());
    return node;
}

class TTemplateWalk
{
public:
    TTemplateWalk(const TXMLNode& root, bool optional, bool defaults)
        : fRoot(root), fPrefix(root.NameSpace()), fOptional(optional), fDefaults(defaults)
    {
    }

    QString XSD(const char* name) const { return fPrefix + QLatin1StringView(name); }
    bool IsBuiltIn(const QString& type) const { return type.startsWith(fPrefix); }

    // The root's child of that XSD kind ("xsd:element", "xsd:complexType") and name.
    const TXMLNode* Global(const QString& kind, const QString& name) const
    {
        if (name.isEmpty())
            return nullptr;
        for (const auto& child : fRoot)
            if (child->Name == kind && child->GetAttr(QStringLiteral("name")) == name)
                return child.get();
        return nullptr;
    }

    void Walk(TXMLNode& target, const TXMLNode& definition, int depth) const
    {
        if (depth > kMaxTemplateDepth)
            return;
        const bool choice = definition.Name == XSD("choice");
        for (const auto& child : definition) {
            const QString& kind = child->Name;
            if (kind == XSD("attribute")) {
                AddAttribute(target, *child);
                continue;
            }
            if (kind == XSD("sequence")) {
                if (Skipped(*child))
                    continue;
                Walk(target, *child, depth + 1);
            } else if (kind == XSD("extension") || kind == XSD("complexType") || kind == XSD("choice") ||
                       kind == XSD("simpleContent")) {
                Walk(target, *child, depth + 1);
            } else if (kind == XSD("element")) {
                // A skipped optional element ends a choice as well: it was its alternative.
                if (!Skipped(*child))
                    AddElement(target, *child, depth);
            } else {
                continue; // annotations, simple types and the like
            }
            if (choice)
                break;
        }
    }

private:
    bool Skipped(const TXMLNode& declaration) const
    {
        return !fOptional && declaration.GetAttr(QStringLiteral("minOccurs")) == QLatin1StringView("0");
    }

    QString Default(const TXMLNode& declaration) const
    {
        return fDefaults ? declaration.GetAttr(QStringLiteral("default")) : QString();
    }

    void AddAttribute(TXMLNode& target, const TXMLNode& declaration) const
    {
        QString value = Default(declaration);
        if (value.isEmpty())
            return;
        if (value == QLatin1StringView("date()"))
            value = FormatDateTime(QStringLiteral("dd.mm.yyyy"), NowDateTime());
        const QString name = declaration.GetAttr(QStringLiteral("name"));
        CheckNameChars(name, 0, name.size());
        target.SetAttr(name, value);
    }

    static TXMLNode& Append(TXMLNode& target, const QString& name)
    {
        return *target.Nodes().AddChild(NewElement(name));
    }

    void AddElement(TXMLNode& target, const TXMLNode& declaration, int depth) const
    {
        const QString ref = declaration.GetAttr(QStringLiteral("ref"));
        if (!ref.isEmpty()) {
            TXMLNode& element = Append(target, ref);
            if (const TXMLNode* global = Global(XSD("element"), ref))
                Walk(element, *global, depth + 1);
            return;
        }
        const QString type = declaration.GetAttr(QStringLiteral("type"));
        TXMLNode& element = Append(target, declaration.GetAttr(QStringLiteral("name")));
        if (!type.isEmpty() && !IsBuiltIn(type)) {
            if (const TXMLNode* named = Global(XSD("complexType"), type))
                Walk(element, *named, depth + 1);
            return;
        }
        if (const QString text = Default(declaration); !text.isEmpty())
            element.SetValue(text);
        // An anonymous type: the declaration's own complex type is expanded.
        if (type.isEmpty())
            Walk(element, declaration, depth + 1);
    }

    const TXMLNode& fRoot;
    const QString fPrefix;
    const bool fOptional;
    const bool fDefaults;
};

} // namespace

std::unique_ptr<TXMLNode> CreateXMLTemplate(const TXMLNode& Schema, bool Optional, bool Defaults)
{
    const TTemplateWalk walk(*Schema.Root(), Optional, Defaults);
    std::unique_ptr<TXMLNode> result = NewElement(Schema.GetAttr(QStringLiteral("name")));
    const QString type = Schema.GetAttr(QStringLiteral("type"));
    const TXMLNode* definition = &Schema;
    if (!type.isEmpty() && !walk.IsBuiltIn(type)) {
        definition = walk.Global(walk.XSD("element"), type);
        if (!definition)
            definition = walk.Global(walk.XSD("complexType"), type);
        if (!definition)
            throw Exception(QStringLiteral("Тип ") + type + QStringLiteral(" не найден в схеме"));
    }
    walk.Walk(*result, *definition, 1);
    return result;
}

} // namespace framework
