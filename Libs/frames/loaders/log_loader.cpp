/*
 * Attaches a log list box to its frame and offers the designer through the popup menu.
 */
#include "Libs/frames/loaders/log_loader.h"

#include "Libs/frames/frame/gui_frame.h"
#include "html/controls/lists/ht_list_box.h"
#include "platform/menus/menus.h"
#include "platform/system/translation.h"

namespace framework {

void TLogLoader::PrepareComponent(TComponent* C, TXFrame* Frame)
{
    TComponentLoader::PrepareComponent(C, Frame);
    Log = dynamic_cast<THtListBox*>(C);
    TPopupMenu* menu = ComponentPopupMenu(Log.get());
    // The count check leaves a filled menu as it is, so preparing the same list box again adds no
    // second item.
    if (menu && menu->Items()->Count() == 0)
        AddMenuItem(menu->Items(), TranslateText(QStringLiteral("Дизайнер лога")), QString(),
                    Bind(fLife, std::function<void(TMenuItem*)>([this](TMenuItem* Item) { DesignerClick(Item); })));
}

void TLogLoader::SaveComponent()
{
    if (XFrame)
        XFrame->Save();
}

} // namespace framework
