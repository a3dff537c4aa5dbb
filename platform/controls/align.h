#pragma once

#include <QObject>
#include <cstdint>

class QWidget;

// How a control docks in its parent: along an edge (keeping its height for the top and
// bottom, its width for the left and right) or over what the docked controls leave.
// Known to Qt's meta-object system, so a control's Align property is set by name
// ("alClient") like any other enumeration.
namespace AlignTypes {
Q_NAMESPACE
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)
} // namespace AlignTypes
using AlignTypes::TAlign;
using enum AlignTypes::TAlign;

// Lays out the aligned controls placed on Parent as docks, in the order of Parent's
// children: first those at the top and the bottom across the whole width, then those
// at the left and the right in the height that is left, then the client-aligned ones
// over the rest. Controls hidden on purpose (hide()) and controls without alignment
// keep their bounds.
void AlignControls(QWidget* Parent);
