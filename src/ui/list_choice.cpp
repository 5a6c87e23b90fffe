#include "ui/list_choice.h"

#include <QListWidget>

namespace velqor {

void OnListChoice(QListWidget* list, QObject* context, std::function<void()> choose) {
  QObject::connect(list, &QListWidget::itemClicked, context, [choose] { choose(); });
  // The keys select the entry they move to before making it current; a mouse press makes
  // it current first (the click that follows chooses it), and the focus coming in by the
  // keyboard makes the first entry current without selecting it: neither is a choice here.
  QObject::connect(list, &QListWidget::currentRowChanged, context, [list, choose](int row) {
    const QListWidgetItem* item = row >= 0 ? list->item(row) : nullptr;
    if (item && item->isSelected()) choose();
  });
  QObject::connect(list, &QListWidget::itemActivated, context, [list, choose](QListWidgetItem* item) {
    if (list->currentItem() != item) list->setCurrentItem(item);
    item->setSelected(true);
    choose();
  });
}

}  // namespace velqor
