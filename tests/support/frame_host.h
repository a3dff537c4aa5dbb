#pragma once

#include "Libs/model/frame_classes.h"
#include "Libs/model/model_classes.h"
#include "Libs/model/views.h"
#include "platform/controls/win_control.h"
#include "support/fixture_provider.h"

#include <QString>
#include <QWidget>
#include <memory>

// What the frame tests share: a host frame class registered for the test's life, a
// fixture provider with frame-class rows for the domain "main", a model over it (no data
// classes unless a test adds them) and the host's component tree: a plain top
// component APP that owns the frames a test makes.
namespace frame_host {

inline const QString BaseClassName = QStringLiteral("TTestHostFrame");
inline const QString Domain = QStringLiteral("main");

// One good row per kind of frame class the tests need, and one of each kind the view
// leaves out: an unregistered base class, an ID that is no number, no ID, a name already
// taken by a row, and the name of the base class.
inline const QString FrameClassRows = QStringLiteral(R"(<ROWDATA>
  <R ID="11" NAME="Clients" CAPTION="Client list" BASECLASS="TTestHostFrame" DATACLASS="5"><Grid/></R>
  <R ID="12" NAME="Card" CAPTION="Client card" BASECLASS="TTestHostFrame"/>
  <R ID="13" NAME="Remote" CAPTION="Elsewhere" BASECLASS="TNoSuchFrame"/>
  <R ID="x" NAME="BadID" BASECLASS="TTestHostFrame"/>
  <R NAME="NoID" BASECLASS="TTestHostFrame"/>
  <R ID="14" NAME="Clients" CAPTION="Second clients" BASECLASS="TTestHostFrame"/>
  <R ID="15" NAME="TTestHostFrame" CAPTION="Shadow" BASECLASS="TTestHostFrame"/>
</ROWDATA>)");

// Registers the test's host frame class in BaseFrameClasses for its own life.
class TRegisteredBaseClass
{
public:
    TRegisteredBaseClass()
    {
        auto desc = std::make_unique<framework::TBaseClassDesc>();
        desc->C = {BaseClassName, [](TComponent& Owner) -> TWinControl* {
                       return new TWinControl(new QWidget, &Owner, true);
                   }};
        desc->Caption = QStringLiteral("Test frame");
        desc->ImageIndex = 3;
        framework::BaseFrameClasses().Add(std::move(desc));
    }
    ~TRegisteredBaseClass() { framework::BaseFrameClasses().Remove(BaseClassName); }
    TRegisteredBaseClass(const TRegisteredBaseClass&) = delete;
    TRegisteredBaseClass& operator=(const TRegisteredBaseClass&) = delete;
};

// The host's side of a view: base class, provider, model, view and component tree.
struct TFrameHost
{
    TFrameHost()
    {
        App.SetName(QStringLiteral("APP"));
        Provider.SetRows(QStringLiteral("FRAMECLASSES"), FrameClassRows, {Domain});
        Model = std::make_unique<framework::TXModel>(&Provider);
        View = std::make_unique<framework::TXView>(Model.get(), framework::CXFrame::Of<framework::TXFrame>(), Domain);
    }

    // A description row for a frame; kept by the host as long as the frame lives.
    TXMLNode* Row(const QString& Xml)
    {
        Rows.push_back(TXMLNode::CreateDoc(Xml));
        return Rows.back().get();
    }

    TRegisteredBaseClass BaseClass;
    TFixtureProvider Provider;
    std::unique_ptr<framework::TXModel> Model;
    std::unique_ptr<framework::TXView> View;
    std::vector<std::unique_ptr<TXMLNode>> Rows;
    // Declared last, so the frames it owns end before the rows and the view.
    TComponent App;
};

} // namespace frame_host
