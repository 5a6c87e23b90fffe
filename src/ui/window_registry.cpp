#include "ui/window_registry.h"

#include "ui/services.h"

namespace velqor {

QWidget* WindowRegistry::Show(const QString& name, QWidget* owner) {
  QWidget* w = Find(name);
  if (!w) {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    w = it->second(services_, owner);
    if (!w) return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose);
    loaded_[name] = w;
  }
  w->show();
  w->raise();
  w->activateWindow();
  return w;
}

QWidget* WindowRegistry::Find(const QString& name) const {
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.data();
}

void WindowRegistry::Unload(const QString& name) {
  QWidget* w = Find(name);
  if (!w) return;
  loaded_.erase(name);
  w->close();
  delete w;
}

void WindowRegistry::UnloadAllExcept(const QString& keep) {
  std::vector<QString> names;
  for (const auto& [name, w] : loaded_)
    if (name != keep && w) names.push_back(name);
  for (const QString& name : names) Unload(name);
}

}  // namespace velqor
