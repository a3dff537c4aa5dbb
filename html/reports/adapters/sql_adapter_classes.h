#pragma once

#include "html/markup/strings/fast_string_list.h"
#include "html/markup/xml/object_to_xml.h"
#include "html/reports/adapters/sql_adapter.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <functional>
#include <memory>

// A kind of adapter that can be made by name: its class name and a maker of new
// instances. An empty one (no maker) stands for no class.
struct THtSQLAdapterClass
{
    QString ClassName;
    std::function<std::unique_ptr<THtSQLAdapter>()> Create;

    explicit operator bool() const { return bool(Create); }

    // The class of T, made with its default constructor.
    template <class T>
    static THtSQLAdapterClass Of(const QString& ClassName)
    {
        return {ClassName, [] { return std::unique_ptr<THtSQLAdapter>(std::make_unique<T>()); }};
    }
};

class THtSQLAdapterClassContainer : public TObjectBase
{
public:
    explicit THtSQLAdapterClassContainer(THtSQLAdapterClass AClass) : AdapterClass(std::move(AClass)) {}

    THtSQLAdapterClass AdapterClass;

    std::unique_ptr<THtXMLNode> AsHtXML(const QString& Tag) const;
    static const THtPropertyTable<THtSQLAdapterClassContainer>& PropertyTable();
};

// Adapter classes by lower-cased name; the list frees its containers.
class THtSQLAdapterClasses : public TFastStringListOf<THtSQLAdapterClassContainer, true>
{
public:
    THtSQLAdapterClasses() { SetSorted(true); }

    // The class registered under Name (ASCII case ignored); nil when there is none.
    const THtSQLAdapterClass* GetAdapterClass(const QString& Name) const;
    // Adds Name, or gives an existing name AClass instead of its class.
    void Register(const QString& Name, THtSQLAdapterClass AClass);
};

// The process-wide registry; nil until the first registration. It is filled while the
// program starts (InitializeReportsLibrary) and only read afterwards.
THtSQLAdapterClasses* SQLAdapterClasses();

// Registers AClass under Name with its ASCII letters lower-cased, replacing the class of
// a name registered before.
void RegisterSQLAdapterClass(const QString& Name, THtSQLAdapterClass AClass);

// The class registered under Name, ignoring ASCII case; nil when there is none.
const THtSQLAdapterClass* FindSQLAdapterClass(const QString& Name);
