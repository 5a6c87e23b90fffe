// velqor-tool report: one page with pictures for a subject or a colleague: a
// recording's mean spectra, band values, synchrony, background curve and commentary,
// or a feedback or long recording's chart over its time.
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cstdio>
#include <memory>

#include "analysis/block_outputs.h"
#include "analysis/commentary_words.h"
#include "commands.h"
#include "common/file_io.h"
#include "common/instrument.h"
#include "feedback/fed_file.h"
#include "longrec/cyb_file.h"
#include "report_drawing.h"
#include "report_envelope.h"
#include "tool_files.h"
#include "tool_message.h"
#include "ui/file_text.h"

namespace velqor {
namespace {

using namespace report;

// The order is shared with kBandColours and the caption entries: one index b picks key, colour and
// caption in DrawBandTable.
const char* const kBandKeys[4] = {"delta", "theta", "alpha", "beta"};

// Gives evenly spaced values their x: with x0 0 and dx 0.5, value 20 lands at 10. An empty array
// gives no points.
std::vector<QPointF> Line(const QJsonArray& values, double x0, double dx) {
  std::vector<QPointF> points;
  for (int i = 0; i < values.size(); ++i) points.emplace_back(x0 + i * dx, values[i].toDouble());
  return points;
}

// Five equal columns of 372 share the box: the band's caption, then four values in the order of
// the headings, so the JSON array must keep that order too.
void DrawBandTable(QPainter& p, const QJsonObject& bands) {
  p.setPen(Qt::black);
  p.setFont(ReportFont(38, true));
  p.drawText(QRect(kBands.x, kBands.y, kBands.w, 50), Qt::AlignLeft | Qt::AlignVCenter, "Valori delle bande (uV)");
  const QStringList columns = {"", "Medi C1", "Medi C2", "Max C1", "Max C2"};
  const int columnWidth = kBands.w / 5, rowHeight = 56;
  p.setFont(ReportFont(32, true));
  for (int c = 1; c < 5; ++c)
    p.drawText(QRect(kBands.x + c * columnWidth, kBands.y + 60, columnWidth, rowHeight), Qt::AlignCenter, columns[c]);
  for (int b = 0; b < 4; ++b) {
    // Row 0 is the headings', hence b + 1: the first band starts at 1060 + 60 + 56 = 1176 and the
    // fourth ends at 1400, inside the box's 1440.
    const int y = kBands.y + 60 + (b + 1) * rowHeight;
    p.setPen(QPen(QColor(200, 200, 200), 2));
    p.drawLine(kBands.x, y, kBands.x + kBands.w, y);
    p.setPen(ToColor(kBandColours[b]));
    p.setFont(ReportFont(32, true));
    p.drawText(QRect(kBands.x + 10, y, columnWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(AnalysisBandsOutput().entries[b].caption));
    p.setPen(Qt::black);
    p.setFont(ReportFont(32));
    // A missing key gives an empty array, so the row keeps its caption and shows no numbers.
    const QJsonArray values = bands[kBandKeys[b]].toArray();
    for (int c = 0; c < 4 && c < values.size(); ++c)
      p.drawText(QRect(kBands.x + (c + 1) * columnWidth, y, columnWidth, rowHeight), Qt::AlignCenter,
                 QString::number(values[c].toDouble(), 'f', 1));
  }
}

// Draws from the analysis JSON alone, top to bottom: heading, two spectra, band table, synchrony,
// commentary. QJsonObject gives empty values for missing keys, so a missing item leaves its place
// blank or at zero.
void DrawRecording(QPainter& p, const QString& name, const QJsonObject& r) {
  const QJsonObject header = r["header"].toObject();
  const int total = r["block_total"].toInt();
  DrawHeading(p, "Analisi EEG",
              QString("Soggetto: %1    Data: %2    File: %3    Blocchi: %4 (%5 s)")
                  .arg(header["subject"].toString(), header["date"].toString().trimmed(), name)
                  .arg(total)
                  .arg(static_cast<int>(total * instrument::kAnalysisFileSecondsPerBlock)));
  // Without blocks there is no mean to draw, so the page ends here with a notice in the first
  // chart's place.
  if (total == 0) {
    DrawTextLines(p, kSpectrumC1, "Nessun blocco registrato", {" La registrazione non contiene blocchi da analizzare."});
    return;
  }
  const QJsonObject interval = r["interval"].toObject();
  const QJsonArray mean = interval["mean_spectrum"].toArray();
  const QJsonArray background = r["background_curve"].toArray();
  // Both spectra share one scale, so that their heights can be compared between channels. It
  // covers the background curves as well, and starting from 1 keeps the axis from collapsing when
  // the values are all zero.
  double top = 1;
  for (const QJsonArray& a : {mean[0].toArray(), mean[1].toArray(), background[0].toArray(), background[1].toArray()})
    for (const QJsonValue& v : a) top = std::max(top, v.toDouble());
  for (int c = 0; c < 2; ++c) {
    // Values lie 0.5 Hz apart, so 31.5 is the place of index 63, the last of 64. The factor 1.05
    // leaves a little air above the highest peak.
    Axes axes{"Frequenza (Hz)", "uV", 0, 31.5, 0, top * 1.05};
    DrawChart(p, c == 0 ? kSpectrumC1 : kSpectrumC2, c == 0 ? "Spettro medio C1" : "Spettro medio C2", axes,
              {{c == 0 ? "C1" : "C2", Line(mean[c].toArray(), 0, 0.5), c == 0 ? kChannel1 : kChannel2},
               {"Rumore di fondo", Line(background[c].toArray(), 0, 0.5), kBackgroundCurve, true}});
  }
  DrawBandTable(p, interval["bands"].toObject());

  QJsonArray synchrony;
  // Starting from 0 means the axis goes below zero only when some block's synchrony is negative.
  double low = 0;
  for (const QJsonValue& b : r["blocks"].toArray()) {
    synchrony.append(b.toObject()["synchrony"]);
    low = std::min(low, b.toObject()["synchrony"].toDouble());
  }
  const double recordMean = r["record_synchrony_mean"].toDouble();
  // The blocks are numbered from 1 on this axis. With a single block the range would be 1 to 1, so
  // the end is held at 2 at least, which also gives the dashed mean line a length.
  DrawChart(p, kSynchrony, "Sincronia fra gli emisferi", {"Blocco", "Sincronia", 1, std::max(2, total) * 1.0, low, 100, true},
            {{"Sincronia", Line(synchrony, 1, 1), kSynchronyLine},
             {QString("Media %1").arg(recordMean), {{1, recordMean}, {std::max(2, total) * 1.0, recordMean}},
              kThreshold, true}});

  const QJsonObject texts = r["commentary"].toObject()["texts"].toObject();
  // QJson holds Unicode text, but CommentaryLines is given Windows-1252, so the four texts are
  // converted back first. They fill CommentTexts by position, so this order must follow its
  // fields.
  CommentTexts comment{Cp1252FromUtf8(texts["anxiety"].toString().toStdString()),
                       Cp1252FromUtf8(texts["balance"].toString().toStdString()),
                       Cp1252FromUtf8(texts["synchrony"].toString().toStdString()),
                       Cp1252FromUtf8(texts["alpha"].toString().toStdString())};
  QStringList lines;
  for (const std::string& line : CommentaryLines(comment)) lines << ShownText(line);
  DrawTextLines(p, kCommentary, "Commenti sui dati  psicofisiologici", lines);
}

// Runs the same analysis as the analyze command and reads its JSON back, so the page shows that
// command's figures rather than computing its own. On failure the error is the one RunAnalyze
// left.
bool ReportRecording(const std::string& in, const SpectralFactors& factors, QJsonObject& result, std::string& error) {
  AnalyzeOptions o;
  o.recording = in;
  std::string json;
  if (RunAnalyze(o, factors, json, error) != kExitOk) return false;
  result = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  return true;
}

// Of the pages only what the page draws: the first page's subject and date, the
// feedback values as an envelope, the threshold where it changes, the first lines of facts.
struct FeedbackFile {
  // The warning stays empty for a file read without damage; RunReport tests that to decide whether
  // to pass a message on.
  std::string subject, date, warning;
  int pages = 0;
  EnvelopeLine values;
  std::vector<QPointF> threshold;
  QStringList facts;
  int factsLeftOut = 0;  // pages and notes past the lines the box holds
};

constexpr int kFactLines = 16;  // the lines the facts' box holds

// Keeps 15 lines and counts the rest, so that the sixteenth is free for the line DrawFeedback adds
// with that count. Of 20 facts, 15 are shown and 5 are counted.
void AddFact(FeedbackFile& f, const QString& line) {
  if (f.facts.size() < kFactLines - 1) f.facts << line;
  else ++f.factsLeftOut;
}

// Pages must come in file order: each one starts on the time axis where the values added so far
// end. Subject and date are taken from the first page only.
void AddFeedbackPage(FeedbackFile& f, const FedPage& page) {
  if (f.pages++ == 0) {
    f.subject = page.subject;
    f.date = page.date;
  }
  // Taken before this page's values are added, as adding them moves Count(). After a first page of
  // 300 blocks, the second starts at 300.
  const double start = static_cast<double>(f.values.Count());
  const double end = start + page.Blocks();
  // A step line: a threshold the next page keeps goes on without a new step.
  if (!f.threshold.empty() && f.threshold.back().y() == page.threshold) {
    // Only the end of the last step moves. Pages of 100 blocks with thresholds 40, 40 and 50 give
    // (0,40), (200,40), (200,50), (300,50).
    f.threshold.back().setX(end);
  } else {
    f.threshold.emplace_back(start, page.threshold);
    f.threshold.emplace_back(end, page.threshold);
  }
  // The page's values count from 1; element 0 is left out.
  for (int b = 1; b <= page.Blocks(); ++b) f.values.Add(page.feedbackValues[b]);
  AddFact(f, QString(" Pagina %1: %2, soglia %3, %4 blocchi (%5 s)")
                 .arg(f.pages)
                 .arg(ShownText(page.protocolName))
                 .arg(page.threshold)
                 .arg(page.Blocks())
                 .arg(page.Blocks()));
  for (const FedNote& note : page.notes) AddFact(f, QString("    blocco %1: %2").arg(note.position).arg(ShownText(note.text)));
}

// The x comes from each point's own index, not from its position among the kept points, because
// the envelope leaves values out once a line is long. Using Line() here would squeeze such a chart
// together.
std::vector<QPointF> LinePoints(const EnvelopeLine& line, double x0, double dx) {
  std::vector<QPointF> points;
  for (const EnvelopePoint& p : line.Points()) points.emplace_back(x0 + static_cast<double>(p.index) * dx, p.value);
  return points;
}

// Lays out one chart and the list of facts. Values are drawn one second apart, the same unit
// AddFeedbackPage uses for the threshold's steps, so the two lines stay aligned.
void DrawFeedback(QPainter& p, const QString& name, const FeedbackFile& f) {
  DrawHeading(p, "Biofeedback", QString("Soggetto: %1    Data: %2    File: %3    Pagine: %4")
                                    .arg(ShownText(f.subject), ShownText(f.date), name)
                                    .arg(f.pages));
  QStringList facts = f.facts;
  if (f.factsLeftOut > 0) facts << QString(" ... e altre %1 righe").arg(f.factsLeftOut);
  if (!f.warning.empty()) facts << ShownText(" " + f.warning);
  const double t = static_cast<double>(f.values.Count());
  // The y limits 0 and 0 ask DrawChart to find the top itself, over the values and the threshold
  // together. The x axis is at least one second long.
  DrawChart(p, kFeedbackChart, "Valore di feedback e soglia", {"Tempo (s)", "Valore", 0, std::max(t, 1.0), 0, 0},
            {{"Valore", LinePoints(f.values, 0, 1), kChannel2}, {"Soglia", f.threshold, kThreshold, true}});
  DrawTextLines(p, kFileFacts, "Pagine", facts);
}

// Synchrony and the five band means of each record (trend columns 1 to 6), as envelopes.
struct TrendFile {
  std::array<EnvelopeLine, 6> columns;
  // Starts at 0 and only goes down, so it serves directly as the lower limit of the synchrony
  // axis.
  double lowestSynchrony = 0;
  std::string subject, date, warning;
  int pages = 0;
};

void DrawTrends(QPainter& p, const QString& name, const TrendFile& f) {
  // ReadTrends adds one value to all six columns for each record, so any column's count is the
  // number of records.
  const size_t records = f.columns[0].Count();
  DrawHeading(p, "Registrazione lunga", QString("Soggetto: %1    Data: %2    File: %3    Pagine: %4    Record: %5")
                                            .arg(ShownText(f.subject), ShownText(f.date), name)
                                            .arg(f.pages)
                                            .arg(records));
  // Turns a record's index into minutes: at two seconds a record, index 30 is drawn at 1 minute.
  const double minutesPerRecord = instrument::kLongRecordingSecondsPerTick / 60.0;
  // Column 0 is the synchrony, so band b is in column 1 + b. A further band would need its column
  // in TrendFile, its caption and its colour in kBandColours.
  std::vector<Series> bands(kTrendBandCount);
  for (int b = 0; b < kTrendBandCount; ++b)
    bands[b] = {TrendBandWords()[b].caption, LinePoints(f.columns[1 + b], 0, minutesPerRecord), kBandColours[b]};
  const Series synchrony{"Sincronia", LinePoints(f.columns[0], 0, minutesPerRecord), kSynchronyLine};
  // A recording shorter than a minute, or without records, still gets an axis one minute long.
  const double end = std::max(static_cast<double>(records) * minutesPerRecord, 1.0);
  DrawChart(p, kTrendBands, "Andamento delle bande (valori medi)", {"Tempo (min)", "uV", 0, end, 0, 0}, bands);
  DrawChart(p, kTrendSynchrony, "Sincronia fra gli emisferi",
            {"Tempo (min)", "Sincronia", 0, end, f.lowestSynchrony, 100, true}, {synchrony});
  QStringList facts = {QString(" %1 record di 2 s su %2 pagine da 300").arg(records).arg(f.pages)};
  if (!f.warning.empty()) facts << ShownText(" " + f.warning);
  DrawTextLines(p, kFileFacts, "File", facts);
}

// The pages in one pass over the file.
bool ReadFeedback(const std::string& in, FeedbackFile& f, std::string& error) {
  std::unique_ptr<ItemReader> items;
  if (!OpenInputFile(in, items, error)) return false;
  FedPageReader reader(std::move(*items));
  std::string damage;
  auto page = std::make_unique<FedPage>();
  for (;;) {
    const FedReadResult res = reader.Next(*page);
    // Asked before the result is tested, so that damage is noted whether Next gave a page or ended
    // the loop. The latest message replaces an earlier one.
    if (reader.Damaged()) damage = reader.Error();
    if (res != FedReadResult::Ok) break;
    AddFeedbackPage(f, *page);
  }
  // Damage is an error only if nothing could be read; with at least one page it becomes a warning
  // and the report is drawn.
  if (f.pages == 0) {
    error = in + ": no readable page" + (damage.empty() ? "" : ": " + damage);
    return false;
  }
  if (!damage.empty()) f.warning = "pagina danneggiata tralasciata: " + damage;
  return true;
}

// The pages in one pass over the file; of each record only what the charts draw is kept.
bool ReadTrends(const std::string& in, TrendFile& f, std::string& error) {
  std::unique_ptr<ItemReader> items;
  if (!OpenInputFile(in, items, error)) return false;
  CybPageStream pages(std::move(*items));
  // Held by reference because it is read at two moments: the header's result before the first
  // page, and readError after the last.
  const CybReading& reading = pages.Reading();
  if (reading.header != CybHeaderResult::Ok) {
    error = in + ": " + (reading.header == CybHeaderResult::WrongVersion ? "not a long recording of a known version"
                                                                        : "the header cannot be read");
    return false;
  }
  f.subject = reading.headerItems.subject;
  f.date = reading.headerItems.date;
  auto page = std::make_unique<CybPage>();
  // Unlike ReadFeedback, no page at all is accepted once the header is good: the charts are then
  // drawn empty.
  while (pages.Next(*page)) {
    ++f.pages;
    for (int r = 1; r <= page->records; ++r) {
      // Records and trend columns count from 1, the envelopes from 0: trend column 1, the
      // synchrony, goes to columns[0].
      for (int k = 0; k < 6; ++k) f.columns[k].Add(page->trend[r][1 + k].ToDouble());
      f.lowestSynchrony = std::min(f.lowestSynchrony, page->trend[r][1].ToDouble());
    }
  }
  // Records read before the failure stay in the envelopes, so the charts show the part up to it.
  if (reading.readError) f.warning = "lettura interrotta: " + reading.error;
  return true;
}

}  // namespace

// Reads the input, draws the page in memory and only then writes it, so a failed reading or
// drawing leaves no output. On kExitOk the error text may still hold a warning about a damaged
// input.
int RunReport(const std::vector<std::string>& args, std::string& error) {
  std::vector<std::string> files;
  std::string factorsPath;
  for (size_t i = 0; i < args.size(); ++i) {
    // As the last argument, --factors has no value to take and falls through to the unknown option
    // message. A lone "-" counts as a file name.
    if (args[i] == "--factors" && i + 1 < args.size()) {
      factorsPath = args[++i];
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      error = "unknown option \"" + args[i] + "\" for report";
      return kExitError;
    } else {
      files.push_back(args[i]);
    }
  }
  const bool known = files.size() == 2 &&
                     (HasExtension(files[0], ".EGS") || HasExtension(files[0], ".FED") || HasExtension(files[0], ".CYB")) &&
                     (HasExtension(files[1], ".pdf") || HasExtension(files[1], ".png"));
  if (!known) {
    error = "report wants FILE.EGS|FILE.FED|FILE.CYB OUT.pdf|OUT.png [--factors FILE]";
    return kExitError;
  }
  const std::string& in = files[0];
  const std::string& out = files[1];
  SpectralFactors factors = UnitSpectralFactors();
  if (!factorsPath.empty() && !ReadFactorsFile(factorsPath, factors, error)) return kExitError;
  // Fonts and painting want a GUI application; no display is needed. Qt's notes about
  // its environment are no concern of the tool's user: only its failures are shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Installed before the application is created, so that messages from its start are filtered too.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) PrintMessage(message.toStdString());
  });
  // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both are
  // static.
  static int argc = 1;
  static char name[] = "velqor-tool";
  static char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);

  const QString shownName = QFileInfo(QString::fromLocal8Bit(in.c_str())).fileName();
  // The lambdas capture the locals by reference, so these must outlive the RenderPage call. Only
  // the one matching the extension is filled; the other two stay empty.
  std::function<void(QPainter&)> draw;
  QJsonObject recording;
  FeedbackFile feedback;
  TrendFile trends;
  if (HasExtension(in, ".EGS")) {
    if (!ReportRecording(in, factors, recording, error)) return kExitError;
    draw = [&](QPainter& p) { DrawRecording(p, shownName, recording); };
  } else if (HasExtension(in, ".FED")) {
    if (!ReadFeedback(in, feedback, error)) return kExitError;
    draw = [&](QPainter& p) { DrawFeedback(p, shownName, feedback); };
  } else {
    if (!ReadTrends(in, trends, error)) return kExitError;
    draw = [&](QPainter& p) { DrawTrends(p, shownName, trends); };
  }
  if (!RefuseExisting(out, error)) return kExitError;  // before the drawing, not after
  QByteArray page;
  if (!RenderPage(HasExtension(out, ".pdf"), draw, page)) {
    error = out + ": the page cannot be drawn";
    return kExitNotWritten;
  }
  if (const int status = WriteBeside(out, page.toStdString(), error); status != kExitOk) return status;
  // The page is already written, so these only report. An unfilled recording reads as false here
  // and unfilled warnings are empty, so at most one message is set.
  if (recording["read_error"].toBool()) error = in + ": damaged after block " +
                                               std::to_string(recording["block_total"].toInt()) + "; the whole blocks are shown";
  if (!feedback.warning.empty()) error = in + ": " + feedback.warning;
  if (!trends.warning.empty()) error = in + ": " + trends.warning;
  return kExitOk;
}

}  // namespace velqor
