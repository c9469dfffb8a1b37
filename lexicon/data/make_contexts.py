#!/usr/bin/env python3
"""Writes contexts.tsv: the words next to the characters that writers put for one another, as
they stand in correct text, so the check can tell 地 after 慢慢 from 的 before 朋友.

The text is a set of corrected sentences (one a line, `correct.txt` of a folder of sentence
pairs). Every run of Chinese characters is cut into words the way the jieba dictionary cuts
it (the most likely split, no guessing of unknown words); each counted character that stands
alone as a word is counted with the word before it and the word after it, and with their
parts of speech (the tag of the jieba dictionary). The counted characters are those of the
changes of confusions.tsv seen at least MIN_CHANGES times.

Rows: side (`<` the word before, `>` the word after, `*` the total of the character), the word
or `#tag` (`#^` the start or end of the run, `#?` a word without a tag), the character, the
count. A word used with one counted character only once is left out.

Usage: /usr/bin/python3 make_contexts.py DIR [--skip N] > contexts.tsv
  DIR     folder with correct.txt
  --skip  leave out the first N sentences (held out for tuning)
"""

import collections
import os
import re
import sys

import jieba

MIN_CHANGES = 8
JIEBA_DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"
HANZI = re.compile(r"[\u4e00-\u9fff]+")


def has_gbk(text):
    try:
        text.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False


def main():
    args = sys.argv[1:]
    skip = 0
    if "--skip" in args:
        i = args.index("--skip")
        skip = int(args[i + 1])
        del args[i:i + 2]
    if len(args) != 1:
        sys.exit(__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    counted = set()
    for line in open(os.path.join(here, "confusions.tsv"), encoding="utf-8"):
        f = line.rstrip("\n").split("\t")
        if line.startswith("#") or len(f) < 4 or int(f[2]) < MIN_CHANGES:
            continue
        counted.update((f[0], f[1]))
    tags = {}
    for line in open(JIEBA_DICT, encoding="utf-8"):
        f = line.split()
        if len(f) >= 3:
            tags[f[0]] = f[2]
    jieba.setLogLevel(60)
    jieba.set_dictionary(JIEBA_DICT)
    sentences = open(os.path.join(args[0], "correct.txt"), encoding="utf-8").read().splitlines()[skip:]
    counts = collections.Counter()
    for s in sentences:
        for m in HANZI.finditer(s):
            words = list(jieba.cut(m.group(), HMM=False))
            for i, w in enumerate(words):
                if w not in counted:
                    continue
                counts[("*", "", w)] += 1
                for side, other in (("<", words[i - 1] if i > 0 else None),
                                    (">", words[i + 1] if i + 1 < len(words) else None)):
                    if other is None:
                        counts[(side, "#^", w)] += 1
                        continue
                    counts[(side, "#" + tags.get(other, "?"), w)] += 1
                    if has_gbk(other):
                        counts[(side, other, w)] += 1
    print("# side<TAB>word or #tag<TAB>character<TAB>count (side: < before, > after, * total)")
    print("# made by make_contexts.py from %d sentences" % len(sentences))
    for (side, key, ch), n in sorted(counts.items(), key=lambda kv: (kv[0][0], kv[0][1], kv[0][2])):
        if n >= 2 or key.startswith("#") or side == "*":
            print("%s\t%s\t%s\t%d" % (side, key, ch, n))


if __name__ == "__main__":
    main()
