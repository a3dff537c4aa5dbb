#pragma once

#include "html/markup/xml/object_to_xml.h"

#include <cstdint>
#include <memory>
#include <vector>

class THtXMLNode;

// Where rendering stands: the current node and, for the innermost iterating section,
// the index of the child being rendered and the number of children it iterates.
class THtContext
{
public:
    int32_t IndexVar = 0;
    int32_t IndexCount = 0;
    THtXMLNode* Context = nullptr; // not owned

    std::unique_ptr<THtXMLNode> AsHtXML(const QString& Tag) const;
    static const THtPropertyTable<THtContext>& PropertyTable();
};

// The contexts saved by the open sections, innermost last.
class THtContextStack
{
public:
    // Saves CT and makes CT a fresh copy of it, for a section to change.
    void Push(std::unique_ptr<THtContext>& CT);
    // Drops CT and makes the last saved context current again; raises EHtTemplate "Pop
    // from empty stack" when nothing is saved.
    void Pop(std::unique_ptr<THtContext>& CT);
    // The last saved context: that of the enclosing section. Raises EHtTemplate when no
    // section is open.
    THtContext& Last() const;
    int32_t Count() const { return static_cast<int32_t>(fItems.size()); }

private:
    std::vector<std::unique_ptr<THtContext>> fItems;
};

// Renders a section body on a copy of the context: the saved context comes back when
// the scope ends, also when an exception passes through.
class THtContextScope
{
public:
    THtContextScope(THtContextStack& Stack, std::unique_ptr<THtContext>& CT) : fStack(Stack), fCT(CT)
    {
        fStack.Push(fCT);
    }
    ~THtContextScope() { fStack.Pop(fCT); }
    THtContextScope(const THtContextScope&) = delete;
    THtContextScope& operator=(const THtContextScope&) = delete;

private:
    THtContextStack& fStack;
    std::unique_ptr<THtContext>& fCT;
};
