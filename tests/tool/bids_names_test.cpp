// The dataset's search for names in notes, on the texts a note may hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bids_subjects.h"

namespace velqor {
namespace {

TEST(BidsNames, EveryFormOfANameBecomesItsSubjectsIdentifier) {
  const std::string mario = "Mario Rossi", lukasz = "?ukasz Dvo?ak", lina = "Li Na";
  const std::string ivan = "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd \xd0\x9f\xd0\xb5\xd1\x82\xd1\x80\xd0\xbe\xd0\xb2";  // UTF-8
  const std::string giannis = "\xce\x99\xcf\x89\xce\xac\xce\xbd\xce\xbd\xce\xb7\xcf\x82 \xce\xa0\xce\xb1\xcf\x80\xce\xb1"
                              "\xce\xb4\xcf\x8c\xcf\x80\xce\xbf\xcf\x85\xce\xbb\xce\xbf\xcf\x82";  // Ιωάννης Παπαδόπουλος
  const std::string lost = "???? ??????";  // a name the code page lost whole
  const SubjectLabels labels({mario, lukasz, lina, ivan, giannis, lost});
  const std::string m = labels.Id(mario), l = labels.Id(lukasz), n = labels.Id(lina), i = labels.Id(ivan),
                    g = labels.Id(giannis);
  struct Case {
    std::string text, expected;
  } const cases[] = {
      {"Rossi da solo", m + " da solo"},
      {"chiama MARIO", "chiama " + m},
      {"ROSSI, Mario e Li Na", m + " e " + n},
      {"Li e Na, troppo corti da soli", "Li e Na, troppo corti da soli"},
      {"Ma\xcc\x81rio", m},  // an accent the name lacks, decomposed
      {"\xc5\x81ukasz Dvo\xc5\x99\xc3\xa1k", l},
      {"dvor\xcc\x8c" "a\xcc\x81k, LUKASZ", l},
      {"\xd0\xbf\xd0\xb5\xd1\x82\xd1\x80\xd0\xbe\xd0\xb2 \xd0\x98\xd0\x92\xd0\x90\xd0\x9d", i},  // петров ИВАН
      {"\xce\xb9\xcf\x89\xce\xb1\xce\xbd\xce\xbd\xce\xb7\xcf\x82 \xce\xb5\xce\xaf\xcf\x80\xce\xb5",
       g + " \xce\xb5\xce\xaf\xcf\x80\xce\xb5"},  // ιωαννης είπε
      {"\xce\xa0\xce\x91\xce\xa0\xce\x91\xce\x94\xce\x8c\xce\xa0\xce\x9f\xce\xa5\xce\x9b\xce\x9f\xce\xa3", g},  // upper case
      {"ciao mondo, abcd efghij \xd0\x91\xd0\xbe\xd1\x80\xd0\xb0", "ciao mondo, abcd efghij \xd0\x91\xd0\xbe\xd1\x80\xd0\xb0"},
  };
  for (const Case& c : cases) EXPECT_EQ(labels.WithoutNames(c.text), c.expected) << c.text;
  // One subject whatever the file's code page made of the name.
  EXPECT_EQ(labels.Id("Mario_ROSSI"), m);
  EXPECT_EQ(labels.Id("?ukasz Dvo?\xe1k"), l);  // Windows-1252 á
  EXPECT_EQ(labels.Id(".ukasz_Dvo.ak"), l);     // an EDF header's '.'
  EXPECT_EQ(SubjectNameUtf8("Niccol\xf2"), "Niccol\xc3\xb2");
  EXPECT_EQ(SubjectNameUtf8(ivan), ivan);
}

}  // namespace
}  // namespace velqor
