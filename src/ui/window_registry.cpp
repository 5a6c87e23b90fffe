#include "ui/window_registry.h"

#include "ui/form_window.h"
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

bool WindowRegistry::Unload(const QString& name) {
  QWidget* w = Find(name);
  if (!w) return true;
  if (!w->close()) {
    // A window that has said why it stays (stop its run first) is kept. One whose
    // close waits for the block in progress goes by itself once that has ended.
    auto* form = qobject_cast<FormWindow*>(w);
    if (!form || !form->ClosingLater()) return false;
    loaded_.erase(name);
    return true;
  }
  loaded_.erase(name);
  delete w;
  return true;
}

void WindowRegistry::FinishAll() {
  for (const auto& [name, w] : loaded_)
    if (auto* form = qobject_cast<FormWindow*>(w.data())) form->FinishBeforeExit();
}

void WindowRegistry::UnloadAllExcept(const QString& keep) {
  std::vector<QString> names;
  for (const auto& [name, w] : loaded_)
    if (name != keep && w) names.push_back(name);
  for (const QString& name : names) Unload(name);
}

}  // namespace velqor
