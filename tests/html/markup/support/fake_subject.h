#pragma once

#include "html/markup/css/selector_subject.h"
#include "platform/runtime/text_compare.h"

#include <QString>
#include <deque>
#include <utility>
#include <vector>

// A tiny element tree for selector tests. Nodes live in a deque so that pointers stay
// valid while the tree grows.
class TFakeNode : public ISelectorSubject
{
public:
    QStringView SelectorTag() const override { return Tag; }
    QStringView SelectorId() const override { return Id; }
    QStringView SelectorClasses() const override { return Classes; }
    bool SelectorAttribute(QStringView name, QStringView& value) const override
    {
        for (const auto& [n, v] : Attributes)
            if (SameText(n, name)) {
                value = v;
                return true;
            }
        return false;
    }
    TCSSPseudo SelectorPseudo() const override { return State; }
    const ISelectorSubject* SelectorParent() const override { return Parent; }
    const ISelectorSubject* SelectorPreviousSibling() const override { return Previous; }

    QString Tag;
    QString Id;
    QString Classes;
    std::vector<std::pair<QString, QString>> Attributes;
    TCSSPseudo State;
    TFakeNode* Parent = nullptr;
    TFakeNode* Previous = nullptr;
    TFakeNode* LastChild = nullptr;
};

class TFakeTree
{
public:
    // A child appended to parent (null for a root). tag "" makes a text node.
    TFakeNode& Add(TFakeNode* parent, const char* tag, const char* id = "", const char* classes = "")
    {
        TFakeNode& n = fNodes.emplace_back();
        n.Tag = QString::fromUtf8(tag);
        n.Id = QString::fromUtf8(id);
        n.Classes = QString::fromUtf8(classes);
        n.Parent = parent;
        if (parent) {
            n.Previous = parent->LastChild;
            parent->LastChild = &n;
        }
        return n;
    }

private:
    std::deque<TFakeNode> fNodes;
};
