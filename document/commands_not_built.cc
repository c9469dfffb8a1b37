#include "document/commands_not_built.h"

#include <algorithm>
#include <iterator>

#include "platform/command_ids.h"

namespace quorvex {

namespace {

constexpr int kNotBuilt[] = {
    // the lexicon dialogs, knowledge-base editing and About
    cmd::kAttachProfLib, cmd::kAttachUserLib, cmd::kEditErrorLexicon, cmd::kEditSuggestionLexicon,
    cmd::kEditTitleLexicon, cmd::kEditUserLexicon, cmd::kEditLeaderOrder, cmd::kAdjustKnowledgeBase,
    cmd::kAppAbout,
    // the page view's dialogs: add word, wrong word, options, idiom lookup
    cmd::kAddNewWord, cmd::kDefineWrongWord, cmd::kSettings, cmd::kIdiomLookup,
};

}  // namespace

bool IsCommandNotBuilt(int id) { return std::find(std::begin(kNotBuilt), std::end(kNotBuilt), id) != std::end(kNotBuilt); }

}  // namespace quorvex
