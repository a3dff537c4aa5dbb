#pragma once

#include "html/markup/nodes/html_node.h"

#include <QHash>
#include <QString>

// The value type of the tag registry: one node class.
class THtElementClassContainer
{
public:
    explicit THtElementClassContainer(THtmlNodeClass C)
        : ElementClass(C)
    {
    }

    THtmlNodeClass ElementClass;
};

// A registry from tag names to node classes. Keys are lower-cased tag names; the empty
// key is the class of text nodes and "*" the class for tags not registered. The last
// answer is cached for the exact tag asked for, since a parser often asks for the same
// tag many times in a row.
class TElementClasses
{
public:
    TElementClasses();
    virtual ~TElementClasses();

    // The class for Tag: its own entry, else the "*" class, else DefaultClass.
    virtual THtmlNodeClass GetElementClass(const QString& Tag);

    // Adds or replaces the class of a tag.
    void Register(const QString& Tag, THtmlNodeClass C);
    bool TryGetValue(const QString& Tag, THtmlNodeClass& C) const;
    int32_t Count() const { return static_cast<int32_t>(fItems.size()); }

    THtmlNodeClass Asterisk;
    QString CachedTag;
    THtmlNodeClass CachedClass;
    THtmlNodeClass DefaultClass;

private:
    QHash<QString, THtElementClassContainer> fItems;
};
