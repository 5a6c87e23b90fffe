// The feedback window's protocol buttons come from the protocol table: the window's own
// four, and a fifth row given in a table of the test's.
#include "feedback/protocol_options.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QRadioButton>
#include <QSet>

#include "feedback/form4.h"
#include "platform/sound_device.h"
#include "test_services.h"

namespace velqor {
namespace {

TEST(ProtocolOptions, AFifthRowIsAFifthButtonInTheTablesOrder) {
  // Sensorimotor rhythm, 12 to 15 Hz: a row written as the table's own rows are.
  const ProtocolRow smr{static_cast<FeedbackProtocol>(5), "Option7", "SMR band", "SMR Rhythm", "smr", "uV", " SMR",
                        3.33, 3.33, 1, 12, 15, FeedbackValueRule::BandMean, ReplayMean::Values, 60, " uV",
                        {" Feedback del ritmo SMR.", " Obiettivo: aumentare il", " livello onde SMR."}};
  std::vector<ProtocolRow> rows(FeedbackProtocols().begin(), FeedbackProtocols().end());
  rows.push_back(smr);

  QGroupBox frame;
  frame.setGeometry(0, 0, 244, 126);
  const std::vector<QRadioButton*> options = AddProtocolOptions(&frame, {rows.data(), static_cast<int>(rows.size())});
  ASSERT_EQ(options.size(), 5u);
  EXPECT_EQ(frame.findChildren<QRadioButton*>().size(), 5);
  const QStringList captions = {"Alpha band", "Theta band", "Beta   band", "Syncro emisferica", "SMR band"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(options[i]->parent(), &frame);
    EXPECT_EQ(options[i]->text(), captions[i]);
    EXPECT_EQ(options[i]->objectName(), QString("Option%1").arg(i < 4 ? i + 1 : 7));
    // One under the other without overlapping, all inside the frame.
    if (i > 0) {
      EXPECT_GT(options[i]->y(), options[i - 1]->geometry().bottom());
    }
    EXPECT_LE(options[i]->geometry().bottom(), frame.height());
  }
  // The buttons are one group: choosing the fifth clears the first.
  options[0]->setChecked(true);
  options[4]->click();
  EXPECT_TRUE(options[4]->isChecked());
  EXPECT_FALSE(options[0]->isChecked());
}

TEST(ProtocolOptions, TheFeedbackWindowHasOneButtonForEachRowOfItsTable) {
  testing::TestServices t;
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  Form4 form(t.services(), settings, &sound);
  form.FormLoad();
  const QList<QRadioButton*> buttons = form.Frame2->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), kProtocolCount);
  QSet<QString> names;
  for (int i = 0; i < kProtocolCount; ++i) {
    EXPECT_EQ(buttons[i]->text(), FeedbackProtocols()[i].caption);
    names.insert(buttons[i]->objectName());
  }
  // Every name once in the window: outside checks find each button by it.
  for (const QString& name : names) EXPECT_EQ(form.findChildren<QRadioButton*>(name).size(), 1) << name.toStdString();
  EXPECT_EQ(names.size(), kProtocolCount);
  // The first is chosen at load, and every button is free while no run goes.
  EXPECT_TRUE(buttons[0]->isChecked());
  for (QRadioButton* b : buttons) EXPECT_TRUE(b->isEnabled());
}

}  // namespace
}  // namespace velqor
