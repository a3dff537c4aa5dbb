#pragma once

#include "Libs/services/server/app_server.h"
#include "platform/runtime/date_time.h"

#include <QString>

class TObjectBase;
class TXMLNode;

namespace framework {

class TGUIFrame;

// What every host frame implements for the GUI frame that drives it. The frame asks
// the host frame for it with dynamic_cast (InterfaceCast), so a host frame class that
// lacks it fails with "Interface not supported" instead of a call through nothing. What
// the operations do (loading data for a master record and period, focusing, reloading,
// locating, filter conditions) is the host's; the frame fixes only when they are called.
class IXFrame2
{
public:
    virtual ~IXFrame2() = default;

    // The master's record is gone; Data is null when the frame calls it.
    virtual void ClearMaster(TXMLNode* Data) = 0;
    // The master's current record and the period to show.
    virtual void MasterChanged(TXMLNode* MasterData, TDateTime StartDate, TDateTime EndDate) = 0;
    // The period the frame shows.
    virtual void GetPeriod(TDateTime& StartDate, TDateTime& EndDate) = 0;
    // The GUI frame that drives this host frame; called first, before anything is loaded.
    virtual void SetXFrame(TGUIFrame* Frame) = 0;
    // An operation of the host's own that the framework never calls.
    virtual void UnusedOperation() {}
    virtual void FocusFrame() = 0;
    // Reloads the frame's data; ID names the record to show, empty for none.
    virtual void Reload(const QString& ID) = 0;
    // Moves to the record whose FieldName is Value; false when there is none.
    virtual bool Locate(const QString& FieldName, const QString& Value) = 0;
    virtual void SetCondition(const QString& Name, const QString& Value) = 0;
};

// The second interface of host frames: their start, their end and their default
// description.
class IXFrameHost
{
public:
    virtual ~IXFrameHost() = default;

    // Called once the frame's components are loaded, with the rights on its data; the
    // framework passes null for A and B.
    virtual void Init(TObjectBase* A, TObjectBase* B, TAccessRights Access) = 0;
    // An operation of the host's own that the framework never calls.
    virtual void UnusedHostOperation() {}
    virtual void CloseFrame() = 0;
    // The description a new frame of this class starts with.
    virtual void DefaultDescription(QString& XML) = 0;
};

} // namespace framework
