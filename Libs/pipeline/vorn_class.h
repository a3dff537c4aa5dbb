#pragma once

#include "platform/lists/object_base.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TXMLNode;
template <class T>
class THtPropertyTable;

// The pipeline's classes by name: the meta object of each processor and editor class,
// the registries that hosts fill with theirs, and the small types the pipeline shares.
namespace framework {

class TVornClass;
class TVornCore;

// A handler of one text: status lines, trace lines, log lines.
using TStatusEvent = std::function<void(const QString& s)>;

// What happened to an entry of a dictionary.
enum TChangeAction { caAdd, caEdit, caDelete, caRefresh };

enum TDatabaseType { dtInterbase, dtOracle, dtMsSql, dtRemote, dtNone };

// The current user, filled by the host; dictionaries write User_ID as the author of
// their changes.
struct TVornUser
{
    QString User_ID;
    QString Login;
    QString Password;
    QString Name;
    QString Role;
    QString Role_id;
    std::unique_ptr<TXMLNode> Profile;

    TVornUser();
    ~TVornUser();
};

// The one current user of the program.
TVornUser& VornUser();

// A boxed 64-bit number, kept as the object of a list entry (a counter).
class TInt64Object : public TObjectBase
{
public:
    explicit TInt64Object(int64_t AValue) : Value(AValue) {}

    int64_t Value;

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TInt64Object>& PropertyTable();
};

// The meta object of one pipeline class: its name, the class it derives from, how to
// make an object of it for an owner core, its caption and the dictionary its objects are
// kept in. Every class has one, answered by its StaticClass(); classes are told apart by
// the address of that object.
class CVornClass
{
public:
    using TFactory = std::function<std::unique_ptr<TVornClass>(TVornCore* AOwner)>;
    using TCaption = std::function<QString()>;

    // An empty Factory makes a class of which no object can be made by name.
    CVornClass(const QString& AName, const CVornClass* AParent, TFactory Factory, TCaption Caption = {},
               const QString& ADictionary = QString());

    const QString& ClassName() const { return fName; }
    const CVornClass* ClassParent() const { return fParent; }
    // A new object of this class for AOwner; null for a class that cannot be made.
    std::unique_ptr<TVornClass> Create(TVornCore* AOwner) const;
    // The caption shown for the class; the class name unless the class gives one.
    QString ClassCaption() const;
    QString ClassDictionary() const { return fDictionary; }
    // Whether this class is AClass or derives from it.
    bool InheritsFrom(const CVornClass* AClass) const;

private:
    QString fName;
    const CVornClass* fParent;
    TFactory fFactory;
    TCaption fCaption;
    QString fDictionary;
};

// The factory of a class T constructed from its owner core.
template <class T>
CVornClass::TFactory VornFactory()
{
    return [](TVornCore* AOwner) -> std::unique_ptr<TVornClass> { return std::make_unique<T>(AOwner); };
}

// A list of classes, in the order they were added.
class TVornClassList
{
public:
    int32_t Count() const { return int32_t(fItems.size()); }
    const CVornClass* Items(int32_t Index) const { return fItems.at(size_t(Index)); }
    // Adds AClass unless the list holds it already.
    void Add(const CVornClass* AClass);
    void Remove(const CVornClass* AClass);
    // The first class whose name equals ClassName ignoring case; null when none does.
    const CVornClass* ClassbyName(const QString& ClassName) const;

private:
    std::vector<const CVornClass*> fItems;
};

// The classes of processors that configurations may name (the core's own at start; hosts
// add theirs), and the classes of their editors.
TVornClassList& ProcessorClasses();
TVornClassList& EditorClasses();

// Base of processors and editors.
class TVornClass : public TObjectBase
{
public:
    // Owner: the core messages travel up through (a core made without one is its own).
    explicit TVornClass(TVornCore* AOwner) : Owner(AOwner) {}
    ~TVornClass() override;
    TVornClass(const TVornClass&) = delete;
    TVornClass& operator=(const TVornClass&) = delete;

    static const CVornClass* StaticClass();
    virtual const CVornClass* ClassType() const { return StaticClass(); }
    QString ClassName() const { return ClassType()->ClassName(); }
    QString ClassCaption() const { return ClassType()->ClassCaption(); }
    QString ClassDictionary() const { return ClassType()->ClassDictionary(); }

    // Called just before the object is freed by whoever owns it. What can fail while an
    // object is taken down (closing what it opened, telling its core) belongs here, so
    // that the owner can report the failure and go on freeing; a destructor never raises.
    virtual void BeforeDestruction() {}

    bool Enabled = true;
    TVornCore* Owner;
    // The core whose chain holds the object; null for the root.
    TVornCore* Parent = nullptr;
};

// Frees Object: its BeforeDestruction first when it is a pipeline object. Answers the
// message of a failure of that step (the object is freed all the same); empty when none.
QString FreeVornObject(std::unique_ptr<TObjectBase> Object);

} // namespace framework
