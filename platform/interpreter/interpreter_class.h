#pragma once

#include "platform/interpreter/interpreter_value.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The key a name is filed under: ASCII letters lower-cased, every other unit as it is.
QString InterpreterNameKey(QStringView Name);

using TInterpreterArgs = std::vector<TInterpreterValue>;
// A method of a registered class: the instance (as a pointer to the first class of its
// chain) and the arguments, already counted; the answer is the method's result (nil for
// none).
using TInterpreterMethod = std::function<TInterpreterValue(void* Instance, const TInterpreterArgs& Args)>;
// A published property, read only.
using TInterpreterGetter = std::function<TInterpreterValue(void* Instance)>;

struct TInterpreterMethodEntry
{
    QString Name;
    TInterpreterMethod Handler;
    int32_t ArgCount = 0;
};

// A class that scripts may see: its methods and published properties, and its parent,
// whose members it has too. Names are found ignoring ASCII case.
class TInterpreterClass
{
public:
    TInterpreterClass(const QString& UnitName, const QString& Name, const TInterpreterClass* Parent);

    const QString& Name() const { return fName; }
    const QString& UnitName() const { return fUnitName; }
    const TInterpreterClass* Parent() const { return fParent; }
    // Whether this class is Other or descends from it.
    bool InheritsFrom(const TInterpreterClass* Other) const;

    void AddMethod(const QString& Name, TInterpreterMethod Handler, int32_t ArgCount);
    void AddProperty(const QString& Name, TInterpreterGetter Getter);
    // The member of that name of this class or of the nearest ancestor that has one;
    // Key is the name as InterpreterNameKey files it.
    const TInterpreterMethodEntry* FindMethod(const QString& Key) const;
    const TInterpreterGetter* FindProperty(const QString& Key) const;

private:
    QString fUnitName;
    QString fName;
    const TInterpreterClass* fParent;
    QHash<QString, TInterpreterMethodEntry> fMethods;   // by lower-cased name
    QHash<QString, TInterpreterGetter> fProperties;     // by lower-cased name
};

// The classes a host offers to scripts. The host fills it at start-up, before any
// script runs; scripts only read it.
class TInterpreterAdapter
{
public:
    // Registers a class under Name with the class named ParentName (empty for none) as
    // its parent; a class registered again keeps its members. Raises when the parent is
    // unknown.
    TInterpreterClass* AddClass(const QString& UnitName, const QString& Name, const QString& ParentName = {});
    // A getter method of a registered class, called with exactly ArgCount arguments.
    void AddGet(const QString& ClassName, const QString& Name, TInterpreterMethod Handler, int32_t ArgCount);
    // A published property of a registered class, read only.
    void AddProperty(const QString& ClassName, const QString& Name, TInterpreterGetter Getter);
    // The class of that name, ignoring case; null when none.
    const TInterpreterClass* FindClass(const QString& Name) const;
    void Clear();

private:
    TInterpreterClass* Need(const QString& ClassName) const;
    std::vector<std::unique_ptr<TInterpreterClass>> fClasses;
    QHash<QString, TInterpreterClass*> fByName; // by lower-cased name
};

// The adapter every program reads.
TInterpreterAdapter& GlobalInterpreterAdapter();
