#include "acquisition/acquisition_core.h"

#include <QLineEdit>
#include <QWidget>
#include <QtGlobal>

#include "analysis/sample_block.h"
#include "platform/dialogs.h"
#include "platform/root_folder.h"
#include "platform/time_scale.h"
#include "ui/file_text.h"
#include "ui/services.h"

namespace velqor {

AcquisitionCore::AcquisitionCore(Services& services, QWidget* window) : services_(services), window_(window) {}
AcquisitionCore::~AcquisitionCore() = default;

AcquisitionCore::BusyScope::~BusyScope() {
  if (--core_.busy_ == 0) core_.CloseIfPending();
}

bool AcquisitionCore::DeferClose() {
  if (busy_ == 0 && !(stillEnding_ && stillEnding_())) return false;
  closePending_ = true;
  services_.time->Wake();
  return true;
}

void AcquisitionCore::CloseIfPending() {
  if (!closePending_ || busy_ > 0 || (stillEnding_ && stillEnding_())) return;
  closePending_ = false;
  window_->close();
}

SetupFiles AcquisitionCore::LoadSetup() {
  const SetupFiles setup = LoadSetupFiles(services_, window_);
  portNumber_ = setup.port;
  return setup;
}

void AcquisitionCore::CreateLink(LinkWindow window, const LinkDrawings& drawings, std::function<void()> afterRead) {
  link_ = std::make_unique<DeviceLink>(services_, window, window_);
  link_->SetDrawings(drawings);
  if (afterRead) link_->SetAfterRead(std::move(afterRead));
  link_->SetPortNumber(portNumber_);
}

bool AcquisitionCore::OpenLink() {
  link_->ClearLinkOk();
  link_->SetPortNumber(portNumber_);
  link_->OpenDevicePort();
  return link_->LinkOk();
}

void AcquisitionCore::SetRunEnding(std::function<bool()> ending) {
  if (link_) link_->SetRunEnding(std::move(ending));
}

DeviceLink::ReadOutcome AcquisitionCore::ReadBlock(SampleBlock& block) {
  return link_->ReadSampleBlock([&block](int i, int c, float v) { block(i, c) = v; });
}

void AcquisitionCore::SendRequest() { link_->SendBlockRequest(); }
void AcquisitionCore::SendStop() { link_->SendStopCommand(); }

void AcquisitionCore::CloseLink() {
  if (link_) link_->CloseDevicePort();
}

bool AcquisitionCore::Filled(QLineEdit* box, const QString& message, bool focus) {
  if (!box->text().isEmpty()) return true;
  services_.dialogs->Message(window_, message);
  if (focus) box->setFocus();
  return false;
}

bool AcquisitionCore::PlainName(QLineEdit* box, bool focus) {
  const std::string name = NameOnDisk(box->text());
  const bool plain = IsPlainFileName(name);
  // Checked at Start, not found at Stop: the file system must take the name with its
  // extension and the temporary suffix the writers add while a file is being replaced.
  if (plain && name.size() <= kLongestTypedName) return true;
  services_.dialogs->Message(window_, plain ? QString("Nome di file troppo lungo!\rScrivere un nome piu' breve.")
                                            : QString("Nome di file non valido!\rScrivere solo un nome, senza cartelle."));
  if (focus) box->setFocus();
  return false;
}

void AcquisitionCore::TakeRunNames(QLineEdit* nameBox, QLineEdit* subjectBox) {
  nameBox_ = nameBox;
  subjectBox_ = subjectBox;
  runName_ = NameOnDisk(nameBox->text());
  runSubject_ = FileText(subjectBox->text());
  nameBox->setReadOnly(true);
  subjectBox->setReadOnly(true);
}

void AcquisitionCore::ReleaseNames() {
  if (nameBox_) nameBox_->setReadOnly(false);
  if (subjectBox_) subjectBox_->setReadOnly(false);
}

void AcquisitionCore::ReportFault(const char* what) {
  qWarning("Velquor: internal fault: %s", what);
  if (faultShown_) return;
  faultShown_ = true;
  services_.dialogs->Message(window_, QString("Errore interno del programma:\r") + QString::fromLocal8Bit(what),
                             MsgButtons::Ok, MsgIcon::Critical);
}

}  // namespace velqor
