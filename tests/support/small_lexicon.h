// A small lexicon built in memory from a few dozen source lines, for tests and fuzz targets
// that need real lexicon images and an engine over them without the program folder's files.
#pragma once

#include "lexicon/lexicon_builder.h"
#include "lexicon/lexicon_engine.h"

namespace quorvex::testing {

// The sources: a handful of words with readings, one wrong word (按步就班), a similar-shape
// pair (末/未), a confusion, a variant (其它/其他), a wording rule and two punctuation rules.
lexicon::BuildSources SmallLexiconSources();
// Their built images; a test failure (or an abort in a fuzz target) is the caller's to raise
// from `ok`.
lexicon::BuildOutput BuildSmallLexicons(bool* ok = nullptr);
// Loads the three images of `built` into `engine`; false when one is refused.
bool LoadSmallLexicons(const lexicon::BuildOutput& built, lexicon::LexiconEngine& engine);

}  // namespace quorvex::testing
