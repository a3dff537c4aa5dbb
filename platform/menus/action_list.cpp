/*
 * Turns shortcut texts into key sequences and runs actions, alone or as members of a list. The
 * triggered signal leads to Execute, which checks the State of the owning list before calling
 * OnExecute. The list counts and finds its actions by a dynamic_cast over its components.
 */
#include "platform/menus/action_list.h"

#include "platform/components/application_errors.h"

TShortCut TextToShortCut(const QString& Text)
{
    const QKeySequence sequence = QKeySequence::fromString(Text.trimmed(), QKeySequence::PortableText);
    // One unknown key in any chord empties the whole shortcut.
    for (int i = 0; i < sequence.count(); ++i)
        if (sequence[i].key() == Qt::Key_unknown)
            return TShortCut();
    return sequence;
}

// TAction

TAction::TAction(TComponent* AOwner) : QAction(nullptr), TComponent(AOwner)
{
    QObject::connect(this, &QAction::triggered, this, [this] { RunGuarded([this] { Execute(); }); });
}

TAction::~TAction() = default;

void TAction::SetHint(const QString& Value)
{
    setToolTip(Value);
    setStatusTip(Value);
}

TActionList* TAction::ActionList() const
{
    return dynamic_cast<TActionList*>(Owner());
}

bool TAction::Execute()
{
    const TActionList* list = ActionList();
    // An action whose owner is no action list cannot be suspended.
    if ((list && list->State() == asSuspended) || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}

// TActionList

int32_t TActionList::ActionCount() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < ComponentCount(); ++i)
        if (dynamic_cast<TAction*>(Components(i)))
            ++count;
    return count;
}

TAction* TActionList::Actions(int32_t Index) const
{
    int32_t i = 0;
    // Index counts actions only: with another component first, then A and B, Actions(1) is B. A
    // negative or too large Index gives null.
    for (int32_t c = 0; c < ComponentCount(); ++c)
        if (auto* action = dynamic_cast<TAction*>(Components(c)))
            if (i++ == Index)
                return action;
    return nullptr;
}
