#pragma once

#include "platform/components/component.h"

#include <QString>
#include <cstdint>
#include <vector>

class TXMLNode;

namespace framework {

class TXClass;
class TXFrame;
class TXFrameClass;
class TXView;

// A class of frames: makes frames of TXFrame or of a class derived from it (the view
// makes its frames of the class it was given).
class CXFrame
{
public:
    using TMake = TXFrame* (*)(TComponent* AOwner, TXFrameClass* AFrameClass, TXMLNode* AData);

    template <class T>
    static CXFrame Of()
    {
        return CXFrame([](TComponent* AOwner, TXFrameClass* AFrameClass, TXMLNode* AData) -> TXFrame* {
            return new T(AOwner, AFrameClass, AData);
        });
    }

    // A new frame of the class, as its constructor makes it (see TXFrame's).
    TXFrame* Create(TComponent* AOwner, TXFrameClass* AFrameClass, TXMLNode* AData) const { return fMake(AOwner, AFrameClass, AData); }
    bool operator==(const CXFrame&) const = default;

private:
    explicit CXFrame(TMake Make) : fMake(Make) {}
    TMake fMake;
};

// One live screen of the application: a component in the host's ownership tree that
// carries its description row, its data class, its master frame and its detail frames.
// It owns the components made with it as their owner (its child frames among them).
// Master and details are linked both ways and unlinked from both sides when either is
// freed.
class TXFrame : public TComponent, protected TFreeNotifyHolder
{
public:
    // Makes the frame of AFrameClass for the description row AData (both kept, not
    // owned), owned by AOwner when given:
    // - the name is AData's NAME, else the frame class's Name; the caption AData's
    //   CAPTION, else the frame class's Caption. A name that is no identifier or that a
    //   sibling has raises EComponentError;
    // - ClassData is the frame class's Data when its ID is not 0, else AData; DataClass
    //   its DATACLASS (empty gives 0, other text that is no integer EConvertError);
    // - a non-empty MASTER in AData links the frame to the master FindMaster finds.
    // On any error the frame is freed, joined to no owner and to no master.
    // View is null while the constructor runs; the view sets it afterwards.
    TXFrame(TComponent* AOwner, TXFrameClass* AFrameClass, TXMLNode* AData);
    ~TXFrame() override;

    TXFrame* Master() const { return fMaster; }
    void SetMaster(TXFrame* Value);

    // The frame that is master to MasterName, searched from the owner up the owner
    // chain: an owner that is a frame named MasterName or MasterName + "_TEST" (case
    // ignored), else the first frame of that name found below it (as FindFrame does).
    // Components that are no frames, and this frame itself, are passed over. Null when
    // there is none; a frame without owner raises "Невозможно найти мастер-фрейм: не
    // указан родитель".
    TXFrame* FindMaster(const QString& MasterName) const;
    // Appends DetailFrame to DetailFrames.
    void RegisterDetail(TXFrame* DetailFrame);
    // The topmost frame of the owner chain: the climb ends below the first owner that is
    // no frame (the host's window). The frame itself when its owner is no frame.
    TXFrame* Root();
    // The names of the owner chain from the top down to this frame, joined by "/".
    QString Path() const;
    // Path with every "/" replaced by "_".
    QString UniqueName() const;
    // This frame when it has the name (case ignored), else the first component so named
    // among the owned ones, each searched the same way, depth first. Any component may
    // answer, not only a frame; null when none does.
    TComponent* FindFrame(const QString& AName);
    // The model's class DataClass; one the model lacks (or a frame no view holds) raises
    // "Класс данных %d не найден".
    TXClass* GetDataClass() const;

    TXView* View = nullptr;
    TXFrameClass* FrameClass = nullptr;
    TXMLNode* Data = nullptr;      // the description row
    TXMLNode* ClassData = nullptr; // the frame class's row, or Data
    std::vector<TXFrame*> DetailFrames;
    QString Caption;
    int32_t DataClass = 0;

protected:
    void ComponentFreed(TComponent* AComponent) override;

private:
    TXFrame* fMaster = nullptr;
};

} // namespace framework
