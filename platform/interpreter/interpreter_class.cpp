/*
 * Keeps the classes scripts may use and finds their members by name. A host registers a parent
 * before its children and a class before its members, since both go through Need, which raises for
 * an unknown name. Registration and FindClass turn names into keys themselves, while FindMethod
 * and FindProperty expect a finished key and walk from the class up through its parents. The
 * adapter owns the classes; its name table and the parent links are plain pointers to them.
 */
#include "platform/interpreter/interpreter_class.h"

#include "platform/interpreter/interpreter_error.h"

QString InterpreterNameKey(QStringView Name)
{
    QString key(Name.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (const QChar c : Name)
        *out++ = (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + (u'a' - u'A')) : c;
    return key;
}

namespace {

QString Key(const QString& Name)
{
    return InterpreterNameKey(Name);
}

} // namespace

TInterpreterClass::TInterpreterClass(const QString& UnitName, const QString& Name, const TInterpreterClass* Parent)
    : fUnitName(UnitName),
      fName(Name),
      fParent(Parent)
{
}

// The walk starts at this class, so a class inherits from itself; a null Other gives false.
bool TInterpreterClass::InheritsFrom(const TInterpreterClass* Other) const
{
    for (const TInterpreterClass* c = this; c; c = c->fParent)
        if (c == Other)
            return true;
    return false;
}

void TInterpreterClass::AddMethod(const QString& Name, TInterpreterMethod Handler, int32_t ArgCount)
{
    // A second method under the same key replaces the first. The entry keeps the name as it was
    // spelled.
    fMethods.insert(Key(Name), TInterpreterMethodEntry{Name, std::move(Handler), ArgCount});
}

void TInterpreterClass::AddProperty(const QString& Name, TInterpreterGetter Getter)
{
    fProperties.insert(Key(Name), std::move(Getter));
}

// The nearest class wins, so a child's method hides its parent's. The pointer leads into the hash
// and must not be kept across a later AddMethod on that class.
const TInterpreterMethodEntry* TInterpreterClass::FindMethod(const QString& key) const
{
    for (const TInterpreterClass* c = this; c; c = c->fParent) {
        const auto it = c->fMethods.constFind(key);
        if (it != c->fMethods.cend())
            return &*it;
    }
    return nullptr;
}

const TInterpreterGetter* TInterpreterClass::FindProperty(const QString& key) const
{
    for (const TInterpreterClass* c = this; c; c = c->fParent) {
        const auto it = c->fProperties.constFind(key);
        if (it != c->fProperties.cend())
            return &*it;
    }
    return nullptr;
}

TInterpreterClass* TInterpreterAdapter::AddClass(const QString& UnitName, const QString& Name,
                                                 const QString& ParentName)
{
    if (TInterpreterClass* existing = fByName.value(Key(Name)))
        return existing;
    // Need raises before anything is stored, so a failed registration leaves the adapter as it
    // was.
    const TInterpreterClass* parent = ParentName.isEmpty() ? nullptr : Need(ParentName);
    // Held through unique_ptr so that a class keeps its address when the vector grows; fByName and
    // the children's parent links rely on that.
    fClasses.push_back(std::make_unique<TInterpreterClass>(UnitName, Name, parent));
    fByName.insert(Key(Name), fClasses.back().get());
    return fClasses.back().get();
}

void TInterpreterAdapter::AddGet(const QString& ClassName, const QString& Name, TInterpreterMethod Handler,
                                 int32_t ArgCount)
{
    Need(ClassName)->AddMethod(Name, std::move(Handler), ArgCount);
}

void TInterpreterAdapter::AddProperty(const QString& ClassName, const QString& Name, TInterpreterGetter Getter)
{
    Need(ClassName)->AddProperty(Name, std::move(Getter));
}

const TInterpreterClass* TInterpreterAdapter::FindClass(const QString& Name) const
{
    return fByName.value(Key(Name));
}

void TInterpreterAdapter::Clear()
{
    // Class pointers handed out earlier are dead after this.
    fByName.clear();
    fClasses.clear();
}

TInterpreterClass* TInterpreterAdapter::Need(const QString& ClassName) const
{
    TInterpreterClass* c = fByName.value(Key(ClassName));
    if (!c)
        throw Exception(QStringLiteral("Class '%1' is not registered").arg(ClassName));
    return c;
}

TInterpreterAdapter& GlobalInterpreterAdapter()
{
    static TInterpreterAdapter adapter;
    return adapter;
}
