#pragma once
// The program's windows by name (Form2, Form6...): shown, raised and unloaded through
// here, so a window can open or unload another without including it.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>

namespace velqor {

struct Services;

class WindowRegistry {
 public:
  using Factory = std::function<QWidget*(Services&, QWidget* owner)>;

  explicit WindowRegistry(Services& services) : services_(services) {}
  void Register(const QString& name, Factory factory) { factories_[name] = std::move(factory); }
  bool IsRegistered(const QString& name) const { return factories_.count(name) != 0; }

  // Loads the window if needed (owned by `owner`, if given, so it stays above it),
  // shows it without making it modal and brings it to the front. Null when unknown.
  QWidget* Show(const QString& name, QWidget* owner = nullptr);
  // Makes an existing window (the main menu) reachable by name.
  void Adopt(const QString& name, QWidget* window) { loaded_[name] = window; }
  QWidget* Find(const QString& name) const;
  bool IsLoaded(const QString& name) const { return Find(name) != nullptr; }
  // Closes and destroys the window if it is loaded. False when the window refuses to
  // close (a run to stop first): it stays loaded.
  bool Unload(const QString& name);
  void UnloadAllExcept(const QString& keep);
  // Every loaded window puts on disk what it holds: the program ends next.
  void FinishAll();

 private:
  Services& services_;
  std::map<QString, Factory> factories_;
  std::map<QString, QPointer<QWidget>> loaded_;
};

}  // namespace velqor
