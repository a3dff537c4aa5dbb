/*
 * Keeps the frame classes of a view by name, makes frames from them and tracks the frames without
 * owning them. TXView fills its frame classes while it is built; CreateXFrame looks one up there,
 * has the factory make the frame and enters it in Frames if it is top-level. TFrameList makes its
 * frames through the same call and keeps a list of its own. Both ask to be told when a frame is
 * freed, and their ComponentFreed then drops the pointer.
 */
#include "Libs/model/views.h"

#include "Libs/model/frame_classes.h"
#include "Libs/model/model_classes.h"
#include "Libs/model/xml_provider.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_object_writer.h"
#include "platform/runtime/exception.h"

#include <algorithm>

namespace framework {

namespace {

[[noreturn]] void DuplicateName()
{
    throw EStringListError(QStringLiteral("SDuplicateString"));
}

// Hands a row set back to its provider when the reader is done, however it ends.
class TRowSetReturn
{
public:
    TRowSetReturn(TXProvider& Provider, TXMLNode* Rows) : fProvider(Provider), fRows(Rows) {}
    ~TRowSetReturn() { fProvider.FreeData(fRows); }
    TRowSetReturn(const TRowSetReturn&) = delete;
    TRowSetReturn& operator=(const TRowSetReturn&) = delete;

private:
    TXProvider& fProvider;
    TXMLNode* fRows;
};

} // namespace

// TXFrameClasses

TXFrameClass* TXFrameClasses::Add(std::unique_ptr<TXFrameClass> FrameClass)
{
    // The name is copied before the move, since FrameClass is empty afterwards. The entry keeps
    // this name as its key even if the frame class is renamed later.
    const QString name = FrameClass->Name;
    const auto [at, added] = fItems.try_emplace(name, std::move(FrameClass));
    if (!added)
        DuplicateName();
    return at->second.get();
}

TXFrameClass* TXFrameClasses::Find(const QString& Name) const
{
    const auto found = fItems.find(Name);
    return found == fItems.end() ? nullptr : found->second.get();
}

// TXFrames

void TXFrames::Add(const QString& Name, TXFrame* Frame)
{
    if (!fItems.try_emplace(Name, Frame).second)
        DuplicateName();
}

void TXFrames::Remove(const TComponent* Frame)
{
    // Matches by address, not by name, because ComponentFreed calls this for a frame that is being
    // freed and whose members may be gone.
    std::erase_if(fItems, [Frame](const auto& Entry) { return static_cast<const TComponent*>(Entry.second) == Frame; });
}

TXFrame* TXFrames::Find(const QString& Name) const
{
    const auto found = fItems.find(Name);
    return found == fItems.end() ? nullptr : found->second;
}

// TXView

TXView::TXView(TXModel* AModel, const CXFrame& AFrameClass, const QString& ADomain)
    : FrameClassFactory(AFrameClass), Model(AModel)
{
    // The registered classes are added outside the try below, so a failure here ends the
    // constructor. Coming first, they also keep their name when a settings row uses the same one.
    for (const auto& [name, desc] : BaseFrameClasses()) {
        auto frameClass = std::make_unique<TXFrameClass>(this);
        frameClass->BaseClassName = desc->C.ClassName;
        frameClass->Load();
        FrameClasses.Add(std::move(frameClass));
    }

    TXProvider* provider = Model ? Model->Provider : nullptr;
    if (!provider)
        return;
    TXMLNode* rows = provider->GetData(QStringLiteral("FRAMECLASSES"), {ADomain});
    // Set up before the null test, so FreeData is also called with null; an override has to accept
    // that.
    const TRowSetReturn giveBack(*provider, rows);
    if (!rows)
        return;
    for (const auto& row : *rows) {
        if (row->NodeType != ntNode)
            continue;
        try {
            auto frameClass = std::make_unique<TXFrameClass>(this);
            // A copy is needed because the row set goes back to the provider when the constructor
            // ends, while the frame class lives on.
            frameClass->Data = TXMLNode::CreateDoc(row->Code());
            frameClass->Load();
            FrameClasses.Add(std::move(frameClass));
        } catch (const Exception&) {
            // A bad row is left out; the next one is read.
        }
    }
}

TXView::~TXView() = default;

TXFrame* TXView::CreateXFrame(const QString& FrameClassName, TComponent* Parent, TXMLNode* Data)
{
    TXFrameClass* frameClass = FrameClasses.Find(FrameClassName);
    if (!frameClass)
        throw Exception(QStringLiteral("Класс формы %1 не зарегистрирован").arg(FrameClassName));
    TXFrame* frame = FrameClassFactory.Create(Parent, frameClass, Data);
    // Set only after the factory returns, so code that runs while the frame is being made cannot
    // count on View.
    frame->View = this;
    // A null Parent also fails the cast and so counts as top-level. Frames inside other frames are
    // not entered, so their names may repeat.
    if (!dynamic_cast<TXFrame*>(Parent)) {
        try {
            Frames.Add(frame->Name(), frame);
        } catch (...) {
            // Nobody else has been given the frame yet, and the exception would lose the pointer.
            delete frame;
            throw;
        }
        frame->FreeNotification(this);
    }
    return frame;
}

void TXView::ComponentFreed(TComponent* AComponent)
{
    Frames.Remove(AComponent);
}

const THtPropertyTable<TXView>& TXView::PropertyTable()
{
    static const THtPropertyTable<TXView> table(std::initializer_list<THtPropertyInfo<TXView>>{});
    return table;
}

std::unique_ptr<TXMLNode> TXView::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

// TFrameList

TFrameList::TFrameList(TXView* AView) : View(AView) {}

TFrameList::~TFrameList() = default;

TXFrame* TFrameList::AddFrame(const QString& ClassName, TComponent* Parent, TXMLNode* Data)
{
    TXFrame* frame = View->CreateXFrame(ClassName, Parent, Data);
    List.push_back(frame);
    // Separate from the view's own notification, so a top-level frame leaves both this list and
    // the view's Frames when it is freed.
    frame->FreeNotification(this);
    return frame;
}

bool TFrameList::FindFrame(const QString& Name, TXFrame*& XF) const
{
    const auto found = std::find_if(List.begin(), List.end(), [&Name](const TXFrame* Frame) {
        // List order decides between the two kinds of match: if a frame "A" of class "B" stands
        // before a frame named "B", looking for "B" finds "A".
        return Frame->Name() == Name || (Frame->FrameClass && Frame->FrameClass->Name == Name);
    });
    XF = found == List.end() ? nullptr : *found;
    return XF != nullptr;
}

void TFrameList::DeleteFrame(TXFrame* XF)
{
    if (!XF)
        return;
    // Taken out and signed off before the delete, so that freeing the frame does not call back
    // into this list. XF is freed even if it was not in List.
    std::erase(List, XF);
    XF->RemoveFreeNotification(this);
    delete XF;
}

void TFrameList::ComponentFreed(TComponent* AComponent)
{
    std::erase_if(List, [AComponent](TXFrame* Frame) { return static_cast<TComponent*>(Frame) == AComponent; });
}

const THtPropertyTable<TFrameList>& TFrameList::PropertyTable()
{
    static const THtPropertyTable<TFrameList> table(std::initializer_list<THtPropertyInfo<TFrameList>>{});
    return table;
}

std::unique_ptr<TXMLNode> TFrameList::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

} // namespace framework
