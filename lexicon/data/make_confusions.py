#!/usr/bin/env python3
"""Writes confusions.tsv: the characters that writers of Chinese put for one another, counted
on a set of sentences and their corrections (one sentence a line, `error.txt` line n corrected
is `correct.txt` line n, same length).

Each row: the written character, the intended one, how often that change was made, and how
often the written character occurs in the erroneous text at all. Only changes seen at least
MIN_COUNT times are kept, both characters with a GBK form. Changes among the pronouns of the
third person (他, 她, 它) are left out: the word model reads a few words around a change and
cannot see whom a pronoun refers to.

Usage: make_confusions.py DIR [--skip N] > confusions.tsv
  DIR     folder with error.txt and correct.txt
  --skip  leave out the first N sentence pairs (held out for tuning)
"""

import collections
import sys

MIN_COUNT = 2
PRONOUNS = set("他她它")


def has_gbk(ch):
    try:
        return len(ch.encode("gbk")) == 2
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
    folder = args[0]
    err = open(folder + "/error.txt", encoding="utf-8").read().splitlines()[skip:]
    cor = open(folder + "/correct.txt", encoding="utf-8").read().splitlines()[skip:]
    pairs = collections.Counter()
    seen = collections.Counter()
    for e, c in zip(err, cor):
        seen.update(e)
        if len(e) != len(c):
            continue
        for a, b in zip(e, c):
            if a != b:
                pairs[(a, b)] += 1
    print("# written<TAB>intended<TAB>changes<TAB>occurrences of the written character")
    print("# made by make_confusions.py from %d sentence pairs" % len(err))
    rows = [(n, a, b) for (a, b), n in pairs.items()
            if n >= MIN_COUNT and has_gbk(a) and has_gbk(b) and not (a in PRONOUNS and b in PRONOUNS)]
    for n, a, b in sorted(rows, key=lambda r: (-r[0], r[1], r[2])):
        print("%s\t%s\t%d\t%d" % (a, b, n, seen[a]))


if __name__ == "__main__":
    main()
