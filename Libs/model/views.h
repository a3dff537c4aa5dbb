#pragma once

#include "Libs/model/frames.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TXMLNode;
template <class T>
class THtPropertyTable;

namespace framework {

class TXFrameClass;
class TXModel;

// The view's frame classes by name (exact); it owns them.
class TXFrameClasses
{
public:
    // A name already present raises "SDuplicateString"; the frame class is then freed.
    TXFrameClass* Add(std::unique_ptr<TXFrameClass> FrameClass);
    // Null when no frame class has the name.
    TXFrameClass* Find(const QString& Name) const;
    int32_t Count() const { return int32_t(fItems.size()); }

    // In the order of their names.
    auto begin() const { return fItems.begin(); }
    auto end() const { return fItems.end(); }

private:
    std::map<QString, std::unique_ptr<TXFrameClass>> fItems;
};

// The view's top-level frames by name (exact), not owned.
class TXFrames
{
public:
    // A name already present raises "SDuplicateString".
    void Add(const QString& Name, TXFrame* Frame);
    // Takes out every entry of the frame.
    void Remove(const TComponent* Frame);
    TXFrame* Find(const QString& Name) const;
    int32_t Count() const { return int32_t(fItems.size()); }

    auto begin() const { return fItems.begin(); }
    auto end() const { return fItems.end(); }

private:
    std::map<QString, TXFrame*> fItems;
};

// The GUI side of a model for one domain: the frame classes the application can show
// (one per registered host frame class, and one per settings row the provider has for
// the domain) and the top-level frames that exist. A frame the view made leaves Frames
// when it is freed, whoever frees it.
class TXView : public TObjectBase, protected TFreeNotifyHolder
{
public:
    // Frame classes: one for each class of BaseFrameClasses, then one for each row of the
    // provider's "FRAMECLASSES" for ADomain, its Data a copy of the row. A row that fails
    // (no integer ID, an unregistered base class, a name already present) is left out
    // without a word; the row set goes back to the provider with FreeData.
    TXView(TXModel* AModel, const CXFrame& AFrameClass, const QString& ADomain);
    ~TXView() override;
    TXView(const TXView&) = delete;
    TXView& operator=(const TXView&) = delete;

    // A new frame of the frame class FrameClassName, made by FrameClassFactory for Parent
    // (its owner; null for none) and the description row Data, with View set to this
    // view once it is made. A frame whose Parent is no frame (none, or the host's window)
    // is top-level and is kept in Frames under its name. An unknown frame class raises
    // "Класс формы %s не зарегистрирован"; a frame that cannot be made or registered
    // (a second top-level frame of a name raises "SDuplicateString") is freed. A frame
    // without Parent belongs to the caller.
    virtual TXFrame* CreateXFrame(const QString& FrameClassName, TComponent* Parent, TXMLNode* Data);

    CXFrame FrameClassFactory;
    TXModel* Model = nullptr;
    TXFrameClasses FrameClasses;
    TXFrames Frames;

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TXView>& PropertyTable();

protected:
    void ComponentFreed(TComponent* AComponent) override;
};

// Frames made through a view and kept in a list, not owned: a frame leaves the list when
// it is freed, whoever frees it.
class TFrameList : public TObjectBase, protected TFreeNotifyHolder
{
public:
    explicit TFrameList(TXView* AView);
    ~TFrameList() override;
    TFrameList(const TFrameList&) = delete;
    TFrameList& operator=(const TFrameList&) = delete;

    // The view's CreateXFrame, appended to List.
    virtual TXFrame* AddFrame(const QString& ClassName, TComponent* Parent, TXMLNode* Data);
    // The first frame in List whose name, or whose frame class's name, is Name (exact);
    // XF is null and the result false when there is none.
    bool FindFrame(const QString& Name, TXFrame*& XF) const;
    // Takes XF out of List and frees it.
    void DeleteFrame(TXFrame* XF);

    TXView* View = nullptr;
    std::vector<TXFrame*> List;

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TFrameList>& PropertyTable();

protected:
    void ComponentFreed(TComponent* AComponent) override;
};

} // namespace framework
