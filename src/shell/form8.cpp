/*
 * Shows an illustrated guide in which two scroll bars, one for each topic, choose the page. The
 * texts and picture names sit in a fixed table looked up by topic and page. A moved bar goes
 * through ChangeTopic, which stores topic_ and page_ and puts the other bar back, and then
 * ShowGuidePage, which loads the picture and prints the lines. FormLoad must follow the
 * constructor: it shows the opening picture and text and sets the starting state. A picture that
 * cannot be shown is replaced by a message, and closing the window brings Form1 back.
 */
#include "shell/form8.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QFile>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cstdio>
#include <memory>
#include <vector>

#include "common/number_text.h"
#include "platform/qt_plugin_folder.h"
#include "ui/button_keys.h"
#include "ui/geometry.h"
#include "ui/palette_color.h"
#include "ui/services.h"
#include "ui/window_registry.h"

namespace velqor {

namespace {

constexpr int kWidthTwips = 12000;
constexpr int kHeightTwips = 8656;

// The pair of topic and page is the key. The picture's number does not follow from it: topic 2,
// page 2 uses IMG-11.JPG and page 3 uses IMG-06.JPG, so the name is stored with each entry.
struct GuidePage {
  int topic, page;
  const char* picture;  // under IMAGES
  std::vector<const char*> lines;  // marked for the catalogue, translated as shown
};

// The table is built on the first call and lives until the program ends, so the pointers FindPage
// returns into it stay valid.
const std::vector<GuidePage>& GuidePages() {
  static const std::vector<GuidePage> pages = {
      {1, 1, "IMG-01.JPG",
       {QT_TRANSLATE_NOOP("velqor::Form8", " Per prima cosa individuate sul vostro computer la porta seriale"),
        QT_TRANSLATE_NOOP("velqor::Form8", " Nei PC fissi, si trova sul retro ed ha  9 pin, come nella figura, "),
        QT_TRANSLATE_NOOP("velqor::Form8", " quindi collegate il cavo del Velquor alla porta seriale")}},
      {1, 2, "IMG-02.JPG",
       {QT_TRANSLATE_NOOP("velqor::Form8", " Quasi tutti i computers portatili non hanno la porta seriale...."),
        QT_TRANSLATE_NOOP("velqor::Form8", " In questo caso occorre installare il cavo di conversione USB--Seriale "),
        QT_TRANSLATE_NOOP("velqor::Form8", " Il convertitore USB -Seriale va collegato ad una porta USB, e poi allo strumento"),
        QT_TRANSLATE_NOOP("velqor::Form8", " Questo convertitore viene normalmente fornito insieme allo strumento.")}},
      {1, 3, "IMG-03.JPG",
       {QT_TRANSLATE_NOOP("velqor::Form8", " Questa immagine mostra il collegamento fra computer e cavo USB-Seriale "),
        QT_TRANSLATE_NOOP("velqor::Form8", " I drivers del convertiore sono contenuti nel CD di installazione del software.")}},
      {1, 4, "IMG-04.JPG",
       {QT_TRANSLATE_NOOP("velqor::Form8", " Se utilizzate un computer portatile, verificate se il relativo alimentatore possiede "),
        QT_TRANSLATE_NOOP("velqor::Form8", " la presa di terra (spinotto centrale). Se ne e' sprovvisto, usate il PC solo a BATTERIA!"),
        QT_TRANSLATE_NOOP("velqor::Form8", " Cio' e' importante per non avere un forte segnale di disturbo a 50Hz nel segnale EEG "),
        QT_TRANSLATE_NOOP("velqor::Form8", " ed anche per la sicurezza della persona collegata allo strumento.")}},
      {2, 1, "IMG-05.JPG",
       {QT_TRANSLATE_NOOP("velqor::Form8", " Questa e' la fascia per raccogliere il segnale EEG, dotata di due elettrodi d'argento."),
        QT_TRANSLATE_NOOP("velqor::Form8", " La fascia esiste in due versioni: una ha due cavetti su cui vanno messi due "),
        QT_TRANSLATE_NOOP("velqor::Form8", " elettrodi autoadesivi dotati di attacco a clip."),
        QT_TRANSLATE_NOOP("velqor::Form8", " Collegare la fascia allo strumento, mettere gel sotto i due elettrodi frontali.")}},
      {2, 2, "IMG-11.JPG",
       {QT_TRANSLATE_NOOP("velqor::Form8", " Questa e' il secondo tipo di fascia, e' dotata di due elettrodi d'argento"),
        QT_TRANSLATE_NOOP("velqor::Form8", " e ha due cavetti dotati di elettrodi a pinzetta per le orecchie. "),
        QT_TRANSLATE_NOOP("velqor::Form8", " Sia i due elettrodi frontali che quelli a pinzetta, vanno coperti con"),
        QT_TRANSLATE_NOOP("velqor::Form8", " gel conduttore prima di essere collegati al soggetto.")}},
      {2, 3, "IMG-06.JPG",
       {QT_TRANSLATE_NOOP("velqor::Form8", " Per prima cosa occorre mettere un po' di gel sopra ognuno dei due elettrodi"),
        QT_TRANSLATE_NOOP("velqor::Form8", " Poi attaccare due elettrodi autoadesivi agli attacchi a clip."),
        QT_TRANSLATE_NOOP("velqor::Form8", " Ricordarsi di pulire la fascia con carta assorbente dopo l'utilizzo.")}},
      {2, 4, "IMG-07.JPG",
       {QT_TRANSLATE_NOOP("velqor::Form8", " Esempio di posizionamento della fascia attorno alla testa."),
        QT_TRANSLATE_NOOP("velqor::Form8", " Collegare poi gli elettrodi autoadesivi dietro le orecchie."),
        QT_TRANSLATE_NOOP("velqor::Form8", " Con questo set, viene misurata l'attivita' EEG in sede frontale."),
        QT_TRANSLATE_NOOP("velqor::Form8", " Ricordarsi di restare fermi ad occhi chiusi durante le misure EEG.")}},
  };
  return pages;
}

// A null result is an ordinary answer, not an error: the scroll bars can stand at 0, and no topic
// has a page 0. Callers must test for it.
const GuidePage* FindPage(int topic, int page) {
  for (const GuidePage& p : GuidePages())
    if (p.topic == topic && p.page == page) return &p;
  return nullptr;
}

// The path passes through UTF-8, which is what fromStdString expects, so folder names with
// accented letters survive.
QString NativePath(const std::filesystem::path& path) {
  return QDir::toNativeSeparators(QString::fromStdString(path.u8string()));
}

// The guide's JPEG picture. Installed flat, Qt finds no JPEG reader in imageformats:
// the one beside the program reads it then.
QImage ReadPicture(const QString& file) {
  QImage image(file);
  // The second attempt is made only when the picture failed and Qt has no JPEG reader. If Qt has
  // one, the file itself is at fault or absent, and another reader would not help.
  if (!image.isNull() || QImageReader::supportedImageFormats().contains("jpeg")) return image;
  // qobject_cast gives null both for a plugin that was not loaded and for one of another kind, so
  // the single test below covers the two cases.
  auto* plugin = qobject_cast<QImageIOPlugin*>(PluginBesideProgram("qjpeg.dll"));
  QFile in(file);
  if (!plugin || !in.open(QIODevice::ReadOnly)) return image;
  // Declared after the file, the handler is destroyed before it, and so never outlives the device
  // it reads from. If it cannot read the data, the image returned is still null, which LoadImage1
  // takes as unreadable.
  const std::unique_ptr<QImageIOHandler> reader(plugin->create(&in, "jpeg"));
  if (reader && reader->canRead()) reader->read(&image);
  return image;
}

}  // namespace

Form8::Form8(Services& services, QWidget* owner) : FormWindow(services, "Form8", owner) {
  setWindowTitle(tr("Velquor   -  Immagini"));

  // The topics frame at the left; its controls are placed in twips from its corner.
  auto* frame = new QGroupBox(tr("        Argomenti"), this);
  frame->setObjectName("Frame1");
  frame->setGeometry(TwipsRect(90, 90, 2040, 8040));
  // The helpers make children of the frame, so their tops count from the frame's corner and not
  // from the window's. Labels and bars share the left edge 120 and the width 1800.
  auto addLabel = [frame](const char* name, const QString& caption, int top, int height, bool blue) {
    auto* label = new QLabel(caption, frame);
    label->setObjectName(name);
    label->setGeometry(TwipsRect(120, top, 1800, height));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (blue) label->setStyleSheet("color: #0000FF;");
    return label;
  };
  auto addBar = [frame](const char* name, int top, const QString& topic) {
    auto* bar = new QScrollBar(Qt::Horizontal, frame);
    bar->setObjectName(name);
    bar->setGeometry(TwipsRect(120, top, 1800, 255));
    // The values 1 to 4 are the pages of a topic in the table, and 0 stands for the opening
    // picture. A topic with a fifth page would need a larger range here.
    bar->setRange(0, 4);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    // A dragged thumb counts once, where it is let go.
    bar->setTracking(false);
    bar->setAccessibleName(topic);
    bar->setAccessibleDescription("Avanti-indietro");
    return bar;
  };
  auto addLine = [frame](const char* name, int top) {
    auto* line = new QFrame(frame);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(TwipsRect(60, top, 1920, 30));
  };

  // The bars are found by their topic's Italian name, whatever the language shown.
  const char* const topic1 = QT_TR_NOOP("Come collegare ed installare il Velquor");
  // Each topic text is used twice: through tr for the visible label, and as it stands for the
  // bar's accessible name.
  const char* const topic2 = QT_TR_NOOP("Come usare i sensori  EEG");
  addLabel("Label1", tr(topic1), 360, 720, true);
  hscroll1_ = addBar("HScroll1", 1140, topic1);
  addLabel("Label2", tr("Avanti-indietro"), 1440, 255, false);
  addLine("Line1", 1860);
  addLabel("Label3", tr(topic2), 2040, 495, true);
  hscroll2_ = addBar("HScroll2", 2580, topic2);
  addLabel("Label5", tr("Avanti-indietro"), 2880, 255, false);
  addLine("Line2", 3300);
  // Stays empty until ShowGuidePage writes the page number into it.
  label4_ = addLabel("Label4", QString(), 3480, 255, false);
  label4_->setAccessibleDescription("Pagina");
  command9_ = new QPushButton(tr("End"), frame);
  command9_->setObjectName("Command9");
  command9_->setGeometry(TwipsRect(345, 7320, 1335, 495));
  SetButtonColor(command9_, QColor(0x80, 0xFF, 0xFF));

  // The page text at the top right, one printed line per text line; the picture below.
  picture1_ = AddPicture("Picture1", 2220, 90, 9600, 1140, PaletteQColor(7));
  // The scale repeats the box's own width and height from the line above, so the two pairs of
  // numbers must be changed together.
  picture1_->SetScale(9600, 1140);
  picture1_->SetTextFont("MS Sans Serif", 9.75, true);
  picture1_->SetForeColor(PaletteQColor(0));
  picture1_->setFocusPolicy(Qt::StrongFocus);
  image1_ = new QLabel(this);
  image1_->setObjectName("Image1");
  image1_->setAccessibleName("Image1");
  image1_->setGeometry(TwipsRect(2220, 1320, 9600, 6810));
  image1_->setScaledContents(true);
  // Alignment and word wrap serve the message that LoadImage1 puts here in place of a picture,
  // since a long path would not fit on one line.
  image1_->setAlignment(Qt::AlignCenter);
  image1_->setWordWrap(true);

  connect(hscroll1_, &QScrollBar::valueChanged, this, &Form8::HScroll1Change);
  connect(hscroll2_, &QScrollBar::valueChanged, this, &Form8::HScroll2Change);
  connect(command9_, &QPushButton::clicked, this, &Form8::Command9Click);
  CloseOnEscape(this, command9_);
}

// Gives the same translated lines that ShowGuidePage prints, without touching the window. The
// context must match the one in the table's marks. A page without an entry gives an empty list.
QStringList Form8::PageLines(int topic, int page) {
  const GuidePage* p = FindPage(topic, page);
  QStringList lines;
  if (p)
    for (const char* line : p->lines) lines << QCoreApplication::translate("velqor::Form8", line);
  return lines;
}

// A page without an entry, such as page 0, gets the opening picture that FormLoad also uses. The
// result is only a path; whether the file is there is tested in LoadImage1, except for the copy in
// the root folder.
std::filesystem::path Form8::PagePicture(int topic, int page) const {
  const std::filesystem::path images = services_.root.File("IMAGES");
  const GuidePage* p = FindPage(topic, page);
  if (!p) return images / "IMG-00.JPG";
  if (topic == 2 && page == 2) {
    // The band with ear clips: a copy in the root folder wins over the one in IMAGES.
    const std::filesystem::path own = services_.root.File("IMG-11.JPG");
    // With an error code the test does not throw: a folder that cannot be examined counts as
    // having no copy, and the picture under IMAGES is used.
    std::error_code error;
    if (std::filesystem::exists(own, error)) return own;
  }
  return images / p->picture;
}

void Form8::FormLoad() {
  SetWindowTwips(kWidthTwips, kHeightTwips);
  show();
  LoadImage1(services_.root.File("IMAGES") / "IMG-00.JPG");
  picture1_->Clear();
  picture1_->Print(" VELQUOR");
  picture1_->Print(tr(" Istruzioni per l'uso dello strumento e dei sensori."));
  picture1_->Print(tr(" Cliccare sui due argomenti disponibili."));
  picture1_->setFocus();
  for (QScrollBar* bar : {hscroll1_, hscroll2_}) {
    // Without the blocker a bar moving to 1 would emit valueChanged, and ChangeTopic would replace
    // the opening picture and text just set.
    const QSignalBlocker quiet(bar);
    bar->setValue(1);
  }
  // Topic 1 with page 0 matches the opening picture, since PagePicture gives IMG-00.JPG for it.
  topic_ = 1;
  page_ = 0;
}

// For topic 2, page 3 this loads IMG-06.JPG, prints that entry's three lines and writes the page
// number in Label4. For page 0 it stops after the picture, so the text and the number of the page
// shown before remain.
void Form8::ShowGuidePage() {
  LoadImage1(PagePicture(topic_, page_));
  const GuidePage* p = FindPage(topic_, page_);
  if (!p) return;  // page 0 only changes the picture
  picture1_->Clear();
  for (const char* line : p->lines) picture1_->Print(tr(line));
  label4_->setText(QString::fromStdString(CaptionText(int{page_})));
}

// imagePath_ holds the path asked for even when the load fails; imageShown_ tells whether the
// picture is really on show.
void Form8::LoadImage1(const std::filesystem::path& path) {
  imagePath_ = path;
  const QString file = NativePath(path);
  std::error_code error;
  // Only a regular file counts, so a folder of that name is reported as not found. The error code
  // keeps a failing test from throwing.
  const bool exists = std::filesystem::is_regular_file(path, error);
  const QImage image = exists ? ReadPicture(file) : QImage();
  imageShown_ = !image.isNull();
  // Only a file that exists but cannot be decoded is written to stderr; a missing one is told in
  // the window alone.
  if (exists && !imageShown_) std::fprintf(stderr, "velqor: the picture %s is not readable\n", qPrintable(file));
  if (imageShown_) {
    // Removes the grey background and blue text that an earlier failure may have left on the
    // label.
    image1_->setStyleSheet(QString());
    image1_->setPixmap(QPixmap::fromImage(image));
    image1_->setAccessibleDescription(file);
    return;
  }
  // A missing or unreadable picture leaves a plain box that names the file; the
  // page's text is shown all the same.
  const QString text = (exists ? tr("Immagine non leggibile:\n") : tr("Immagine non trovata:\n")) + file;
  // Drops the earlier pixmap, so that no picture from another page stays on show.
  image1_->clear();
  image1_->setStyleSheet("background-color: #E0E0E0; color: #000080;");
  image1_->setText(text);
  image1_->setAccessibleDescription(text);
}

// Both bars end here with their own topic. If the second bar is moved to 3, topic_ becomes 2 and
// page_ 3, the first bar goes back to 1, and the page is shown.
void Form8::ChangeTopic(int topic, QScrollBar* bar, QScrollBar* other) {
  topic_ = static_cast<int16_t>(topic);
  page_ = static_cast<int16_t>(bar->value());
  {
    // Unblocked, a change of the other bar would call ChangeTopic again from inside this call and
    // overwrite topic_ and page_ with the other topic before the page is shown.
    const QSignalBlocker quiet(other);
    other->setValue(1);
  }
  ShowGuidePage();
}

// The slots take no argument although the signal carries the new value; ChangeTopic reads it from
// the bar.
void Form8::HScroll1Change() { ChangeTopic(1, hscroll1_, hscroll2_); }
void Form8::HScroll2Change() { ChangeTopic(2, hscroll2_, hscroll1_); }

void Form8::Command9Click() { close(); }

// Reached from the End button through close() as well as from the window's own close button, so
// the menu comes back in both cases.
void Form8::closeEvent(QCloseEvent* event) {
  event->accept();
  if (services_.windows) services_.windows->Show("Form1");
}

}  // namespace velqor
