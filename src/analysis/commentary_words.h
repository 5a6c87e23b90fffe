#pragma once
// The commentary's words as the suite writes them, in Italian: what velqor-tool prints,
// and the source texts the windows show through the catalogue's "Commentary" context.
#include <functional>
#include <string>
#include <vector>

#include "analysis/commentary.h"

namespace velqor {

inline constexpr const char* kCommentaryContext = "Commentary";

const char* AnxietyWord(AnxietyLevel level);
const char* BalanceWord(HemisphereBalance balance);
const char* SynchronyWord(SynchronyLevel level);
const char* AlphaWord(AlphaLevel level);

// A source text in the language shown; none keeps the suite's own.
using SayText = std::function<std::string(const char* source)>;

struct CommentTexts {
  std::string anxiety, balance, synchrony, alpha;
};
CommentTexts CommentaryWords(const CommentVerdicts& verdicts, const SayText& say = {});

// The comment window's lines: the heading, the four texts after their names and the
// closing words that the comments are no medical opinion (the fixed texts through `say`).
std::vector<std::string> CommentaryLines(const CommentTexts& texts, const SayText& say = {});

}  // namespace velqor
