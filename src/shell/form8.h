#pragma once
// Form8, the picture guide: two topics (connecting the instrument, wearing the EEG
// band), each paged with its own scroll bar; every page shows one picture of
// <root>/IMAGES and a few lines of text.
#include <QStringList>
#include <cstdint>
#include <filesystem>

#include "ui/form_window.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace velqor {

class Form8 : public FormWindow {
  Q_OBJECT
 public:
  explicit Form8(Services& services, QWidget* owner = nullptr);

  // Shows the window with picture 00 and the introduction, both bars at 1.
  void FormLoad();
  // Shows the picture of the current topic and page; pages 1 to 4 also replace the
  // text and the page number.
  void ShowGuidePage();

  // The text lines of a page (topic 1 or 2, page 1 to 4); empty for any other page.
  static QStringList PageLines(int topic, int page);
  // The picture a page asks for, as a path under the root.
  std::filesystem::path PagePicture(int topic, int page) const;

  int Topic() const { return topic_; }
  int Page() const { return page_; }
  DrawingSurface* Picture1() const { return picture1_; }
  QLabel* Image1() const { return image1_; }
  QLabel* Label4() const { return label4_; }
  QScrollBar* HScroll1() const { return hscroll1_; }
  QScrollBar* HScroll2() const { return hscroll2_; }
  // The picture last asked of Image1, and whether it could be shown.
  const std::filesystem::path& ImagePath() const { return imagePath_; }
  bool ImageShown() const { return imageShown_; }

 public slots:
  void HScroll1Change();
  void HScroll2Change();
  void Command9Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ChangeTopic(int topic, QScrollBar* bar, QScrollBar* other);
  void LoadImage1(const std::filesystem::path& path);

  DrawingSurface* picture1_ = nullptr;
  QLabel* image1_ = nullptr;
  QLabel* label4_ = nullptr;
  QScrollBar* hscroll1_ = nullptr;
  QScrollBar* hscroll2_ = nullptr;
  QPushButton* command9_ = nullptr;

  int16_t topic_ = 1;
  int16_t page_ = 0;
  std::filesystem::path imagePath_;
  bool imageShown_ = false;
};

}  // namespace velqor
