#pragma once

#include <QString>
#include <memory>

class TXMLNode;

namespace framework {

class IXDictionary;
class TXMLPropEditor;
class TXSDSchemaEditor;

// What the schema rows need of the grid that shows them. The grid implements it; the
// rows keep a pointer to it for their lifetime, so the grid outlives its rows. Grids
// with more to offer derive their own interface from this one.
class IRowControl
{
public:
    // The texts a boolean row stores and shows: "true"/"false", or "1"/"0" for a grid
    // that keeps booleans as integers.
    virtual QString TrueText() const = 0;
    virtual QString FalseText() const = 0;
    // Whether list, dictionary and pattern checks run when a value is stored.
    virtual bool CheckPattern() const = 0;
    // A read-only grid disables every row.
    virtual bool ReadOnly() const = 0;
    // A tree of element names that limits the element rows to those it holds; null shows
    // every row.
    virtual TXMLNode* Filter() const = 0;
    // The node the grid shows; parameters of dictionary names are read from it.
    virtual TXMLNode* CurNode() const = 0;
    // The walk met a group caption (a declaration named ".").
    virtual void SetHasGroup() = 0;
    // Whether the grid has a dictionary handler; without one, rows ask for no dictionary.
    virtual bool HasDictionaryHandler() const = 0;
    // The dictionary of Name for Editor, which the grid's handler provides after the name's
    // parameters were expanded (ExpandDictionaryName); null when there is none.
    virtual std::shared_ptr<IXDictionary> RequestDictionary(TXSDSchemaEditor& Editor, const QString& Name) = 0;
    // Takes a row of the schema walk (WalkSchema) into the grid, in walk order.
    virtual void InsertRow(std::unique_ptr<TXMLPropEditor> Row, void* Data) = 0;

protected:
    ~IRowControl() = default; // never deleted through the interface
};

} // namespace framework
