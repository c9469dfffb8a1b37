// Leaders named without the title that apr\title.dat gives them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexicon/candidate.h"
#include "lexicon/text_model.h"

namespace quorvex::lexicon {

// `titles`: (title, name) pairs. Each occurrence of a name (on a character boundary) with no
// title of it right before or after (one blank between allowed) is proposed, with title +
// name as the suggestion, unless the text gives the title at another occurrence.
void JudgeLeaders(std::string_view text, const std::vector<TextChar>& chars,
                  const std::vector<std::pair<std::string, std::string>>& titles, std::vector<Candidate>* out);

}  // namespace quorvex::lexicon
