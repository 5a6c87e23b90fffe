/*
 * Turns the analysis verdicts into fixed Italian phrases and builds the comment window's lines
 * from them. Each word function returns a pointer into a static table indexed by the enum's value.
 * CommentaryWords passes the four phrases through the caller's SayText, and CommentaryLines sets
 * the results behind their captions. The tables hold source texts only, so a translation happens
 * where `say` is called.
 */
#include "analysis/commentary_words.h"

#include "common/catalogue_mark.h"

namespace velqor {
namespace {

// An empty std::function throws when called, so without a `say` the source text is returned
// unchanged.
std::string Said(const SayText& say, const char* source) { return say ? say(source) : std::string(source); }

}  // namespace

const char* AnxietyWord(AnxietyLevel level) {
  // The enum's value is the index and nothing checks its range: the entries must keep the
  // enumerators' order, and a new enumerator needs its own entry.
  static const char* const kWords[] = {
      VELQOR_TRANSLATE_NOOP("Commentary", "Elevato"),
      VELQOR_TRANSLATE_NOOP("Commentary", "Significativo"),
      VELQOR_TRANSLATE_NOOP("Commentary", "Medio"),
      VELQOR_TRANSLATE_NOOP("Commentary", "Basso"),
  };
  return kWords[static_cast<int>(level)];
}

const char* BalanceWord(HemisphereBalance balance) {
  static const char* const kWords[] = {
      VELQOR_TRANSLATE_NOOP("Commentary", "Sbilanciato sinistra"),
      VELQOR_TRANSLATE_NOOP("Commentary", "Leggerm. sbilanciato sinistra"),
      VELQOR_TRANSLATE_NOOP("Commentary", "Equilibrio fra emisferi"),
      VELQOR_TRANSLATE_NOOP("Commentary", "Leggerm. sbilanciato destra"),
      VELQOR_TRANSLATE_NOOP("Commentary", "Sbilanciato destra"),
  };
  return kWords[static_cast<int>(balance)];
}

const char* SynchronyWord(SynchronyLevel level) {
  static const char* const kWords[] = {
      VELQOR_TRANSLATE_NOOP("Commentary", "Basso: possibile sintomo ansia/stress"),
      VELQOR_TRANSLATE_NOOP("Commentary", "Leggermente basso"),
      VELQOR_TRANSLATE_NOOP("Commentary", "Normale"),
      VELQOR_TRANSLATE_NOOP("Commentary", "Ottimo"),
  };
  return kWords[static_cast<int>(level)];
}

const char* AlphaWord(AlphaLevel level) {
  static const char* const kWords[] = {
      VELQOR_TRANSLATE_NOOP("Commentary", "Molto basso: puo' essere utile training Alfa."),
      VELQOR_TRANSLATE_NOOP("Commentary", "Basso"),
      VELQOR_TRANSLATE_NOOP("Commentary", "Normale"),
      VELQOR_TRANSLATE_NOOP("Commentary", "Ottimo"),
  };
  return kWords[static_cast<int>(level)];
}

CommentTexts CommentaryWords(const CommentVerdicts& v, const SayText& say) {
  // The braces fill CommentTexts by position. All four members are strings, so a swapped pair
  // would still compile.
  return {Said(say, AnxietyWord(v.anxiety)), Said(say, BalanceWord(v.balance)), Said(say, SynchronyWord(v.synchrony)),
          Said(say, AlphaWord(v.alpha))};
}

std::vector<std::string> CommentaryLines(const CommentTexts& texts, const SayText& say) {
  const auto line = [&](const char* source) { return Said(say, source); };
  // The four texts are appended as they come, since CommentaryWords has already put them through
  // `say`. The blank lines bypass it.
  return {line(VELQOR_TRANSLATE_NOOP("Commentary", " Commenti circa i segnali EEG registrati:")),
          " ",
          line(VELQOR_TRANSLATE_NOOP("Commentary", " Livello attuale Ansia = ")) + texts.anxiety,
          line(VELQOR_TRANSLATE_NOOP("Commentary", " Bilanciamento fra gli emisferi = ")) + texts.balance,
          line(VELQOR_TRANSLATE_NOOP("Commentary", " Sincronia attivita' fra gli emisferi = ")) + texts.synchrony,
          line(VELQOR_TRANSLATE_NOOP("Commentary", " Livello ritmo Alfa = ")) + texts.alpha,
          " ",
          line(VELQOR_TRANSLATE_NOOP("Commentary", " Questi commenti sono basati  su una analisi statistica di tipo ")),
          line(VELQOR_TRANSLATE_NOOP("Commentary", " sperimentale e non costituiscono in alcun modo un responso medico.")),
          " "};
}

}  // namespace velqor
