#include "sim_instrument.h"

#include "common/instrument.h"
#include "device/frames.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdlib>

namespace velqor::sim {

SimInstrument::SimInstrument(SimOptions options, std::unique_ptr<SignalSource> source, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      source_(std::move(source)),
      line_([this](const QByteArray& bytes) { Write(bytes); }),
      rng_(options_.seed ^ 0x5eed) {
  if (options_.timeScale <= 0) options_.timeScale = 1.0;
  pacer_.setTimerType(Qt::PreciseTimer);
  // About four pairs per tick at full time; at least 1 ms.
  pacer_.setInterval(std::max(1, static_cast<int>(std::lround(31.25 * options_.timeScale))));
  connect(&pacer_, &QTimer::timeout, this, &SimInstrument::Pace);
  clock_.start();
}

SimInstrument::~SimInstrument() {
  CloseDevice();
  RemoveLink();
}

void SimInstrument::CloseDevice() {
  delete notifier_;
  delete pcNotifier_;
  notifier_ = pcNotifier_ = nullptr;
  if (pcWatch_ >= 0) ::close(pcWatch_);
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  pcWatch_ = master_ = slave_ = -1;
}

bool SimInstrument::Start(QString* error) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    *error = QString("cannot create a pseudo-terminal: %1").arg(std::strerror(errno));
    return false;
  }
  const char* name = ::ptsname(master_);
  if (!name) {
    *error = "no name for the pseudo-terminal";
    return false;
  }
  slavePath_ = QString::fromLocal8Bit(name);
  // Keep the slave open: without it the master sees a hang-up whenever the PC closes
  // its port. Raw mode, so nothing is echoed or translated before the PC opens it.
  slave_ = ::open(name, O_RDWR | O_NOCTTY);
  if (slave_ < 0) {
    *error = QString("cannot open %1: %2").arg(slavePath_, std::strerror(errno));
    return false;
  }
  termios tio{};
  if (::tcgetattr(slave_, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    ::tcsetattr(slave_, TCSANOW, &tio);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  WatchPcSide();

  if (!QDir().mkpath(options_.portsFolder)) {
    *error = QString("cannot create %1").arg(options_.portsFolder);
    return false;
  }
  linkPath_ = QDir(options_.portsFolder).filePath(QString("COM%1").arg(options_.port));
  QFile::remove(linkPath_);
  if (!QFile::link(slavePath_, linkPath_)) {
    *error = QString("cannot link %1 to %2").arg(linkPath_, slavePath_);
    linkPath_.clear();
    return false;
  }
  notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &SimInstrument::OnReadable);
  return true;
}

void SimInstrument::WatchPcSide() {
  pcWatch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (pcWatch_ < 0) return;
  if (::inotify_add_watch(pcWatch_, slavePath_.toLocal8Bit().constData(), IN_OPEN | IN_CLOSE) < 0) {
    ::close(pcWatch_);
    pcWatch_ = -1;
    return;
  }
  pcNotifier_ = new QSocketNotifier(pcWatch_, QSocketNotifier::Read, this);
  connect(pcNotifier_, &QSocketNotifier::activated, this, &SimInstrument::OnPcOpenedOrClosed);
}

void SimInstrument::OnPcOpenedOrClosed() {
  alignas(inotify_event) char buf[4096];
  bool closed = false;
  for (;;) {
    const ssize_t n = ::read(pcWatch_, buf, sizeof buf);
    if (n <= 0) break;
    for (const char* p = buf; p < buf + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(p);
      if (e->mask & IN_OPEN) ++pcOpens_;
      if (e->mask & IN_CLOSE) {
        pcOpens_ = std::max(pcOpens_ - 1, 0);
        closed = true;
      }
      if (e->mask & IN_Q_OVERFLOW) pcOpens_ = 0;  // the count is lost: take the port as let go
      p += sizeof(inotify_event) + e->len;
    }
  }
  if (closed && pcOpens_ == 0 && slave_ >= 0) ::ioctl(slave_, TIOCNXCL);
}

double SimInstrument::SuiteSeconds() const {
  return static_cast<double>(clock_.nsecsElapsed()) / 1e9 / options_.timeScale;
}

void SimInstrument::OnReadable() {
  uint8_t buf[512];
  for (;;) {
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) break;
    for (const Frame& f : reader_.Feed(buf, static_cast<std::size_t>(n))) OnFrame(f);
    if (master_ < 0) break;
  }
}

void SimInstrument::OnFrame(const Frame& frame) {
  using K = Fault::Kind;
  const K fault = options_.fault.kind;
  switch (frame.kind) {
    case Frame::Kind::LinkTest: {
      ++linkTests_;
      emit event("link test");
      if (fault == K::Silent) return;
      QByteArray reply = "OK";
      if (fault == K::LinkLower) reply = "ok";
      if (fault == K::LinkWrong) reply = "O?";
      if (fault == K::Garbage) {
        reply.clear();
        for (int i = 0; i < 2; ++i) reply.append(static_cast<char>(rng_() & 0xFF));
      }
      line_.Send(reply);
      return;
    }
    case Frame::Kind::Request: {
      ++requests_;
      emit event(QString("request %1").arg(frame.lengthCode));
      if (fault == K::Silent || fault == K::NoBlocks) return;
      int pairs = PairsForLengthCode(frame.lengthCode);
      if (fault == K::Short) pairs /= 2;
      if (fault == K::Long) pairs += pairs / 2;
      pairsToSend_ = pairs;
      pairsSent_ = 0;
      answer_.clear();
      answerStart_ = SuiteSeconds();
      pacer_.start();
      return;
    }
    case Frame::Kind::Stop:
      ++stops_;
      emit event("stop");
      pacer_.stop();
      pairsToSend_ = pairsSent_ = 0;
      return;
  }
}

void SimInstrument::Pace() {
  const int due = std::min(pairsToSend_, static_cast<int>((SuiteSeconds() - answerStart_) * instrument::kSampleRateHz));
  // Counted in requests, not in finished answers: a reader that takes the first bytes of an answer and asks
  // again at once never lets an answer finish.
  const bool cutHere = options_.fault.kind == Fault::Kind::Cut && requests_ > options_.fault.blocks;
  const int limit = cutHere ? std::min(due, pairsToSend_ / 2) : due;
  QByteArray bytes;
  for (; pairsSent_ < limit; ++pairsSent_) {
    if (options_.fault.kind == Fault::Kind::Garbage) {
      bytes.append(static_cast<char>(rng_() & 0xFF));
      bytes.append(static_cast<char>(rng_() & 0xFF));
    } else {
      const auto [a, b] = source_->NextPair();
      bytes.append(static_cast<char>(a));
      bytes.append(static_cast<char>(b));
    }
  }
  if (!bytes.isEmpty()) {
    answer_.append(bytes);
    SendAnswer(bytes);
  }
  if (cutHere && pairsSent_ >= pairsToSend_ / 2) {
    CutCable();
    return;
  }
  if (pairsSent_ >= pairsToSend_) {
    pacer_.stop();
    ++blocksSent_;
    QString line = QString("block %1 bytes").arg(answer_.size());
    if (options_.printBlocks) line += ": " + QString::fromLatin1(answer_.toHex());
    emit event(line);
  }
}

// The pairs just due of the current answer, the last pairs after the others with late-tail.
void SimInstrument::SendAnswer(const QByteArray& bytes) {
  constexpr int kLateTailPairs = 3;
  const int first = pairsSent_ - static_cast<int>(bytes.size() / 2);
  int onTime = pairsSent_;
  if (options_.fault.kind == Fault::Kind::LateTail)
    onTime = std::clamp(pairsToSend_ - kLateTailPairs, first, pairsSent_);
  const qsizetype split = 2 * static_cast<qsizetype>(onTime - first);
  line_.Send(bytes.left(split));
  const double lateNanoseconds = options_.fault.milliseconds * 1e6 * options_.timeScale;
  line_.Send(bytes.mid(split), static_cast<qint64>(std::ceil(lateNanoseconds)));
}

void SimInstrument::Write(const QByteArray& bytes) {
  if (master_ < 0) return;
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(master_, p, static_cast<size_t>(left));
    if (n <= 0) break;  // nobody reads and the line is full: the bytes are lost, as on a cable
    p += n;
    left -= n;
  }
}

void SimInstrument::RemoveLink() {
  if (linkPath_.isEmpty()) return;
  // Only while it still points at this instrument: another may have taken the port.
  const QString target = QFile::symLinkTarget(linkPath_);
  if (target.isEmpty() || target == slavePath_) QFile::remove(linkPath_);
}

void SimInstrument::CutCable() {
  pacer_.stop();
  line_.Drop();
  cut_ = true;
  CloseDevice();
  // The device goes with the cable, as an unplugged USB adapter's does: its pty number
  // may soon be another's, and a port opened again must not reach that one.
  RemoveLink();
  emit event("cut");
}

}  // namespace velqor::sim
