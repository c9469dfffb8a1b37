#!/usr/bin/env python3
"""Writes idioms.txt: the four-character idioms of the jieba dictionary.

jieba tags idioms with 'i'. We keep the four-character ones whose count is
above the floor that jieba gives hand-added entries (so misprints recorded
with a few occurrences stay out), whose characters all have a GBK form, and
that are neither wrong forms of wrong_words.tsv nor variant forms of variants.tsv (the
idiom list offers the recommended form only). Sorted by count, most frequent
first, then by GBK code so that the output is stable.

Usage: extract_idioms.py > idioms.txt
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
JIEBA_DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"
MIN_COUNT = 4
# jieba tags some four-character strings of novels and names as idioms: a name followed by a
# verb (令狐冲笑), a people's name, a battle, half of a saying.
NOT_IDIOM_PREFIXES = ("令狐",)
NOT_IDIOMS = {"马其顿人", "宁远之战", "曹操就到"}


def main():
    wrong = set()
    for table in ("wrong_words.tsv", "variants.tsv"):
        with open(os.path.join(HERE, table), encoding="utf-8") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    wrong.add(line.split("\t")[0])
    idioms = []
    with open(JIEBA_DICT, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) != 3 or parts[2] != "i":
                continue
            word, count = parts[0], int(parts[1])
            if len(word) != 4 or count < MIN_COUNT or word in wrong:
                continue
            if word in NOT_IDIOMS or word.startswith(NOT_IDIOM_PREFIXES):
                continue
            if not all("\u4e00" <= ch <= "\u9fff" for ch in word):
                continue
            try:
                key = word.encode("gbk")
            except UnicodeEncodeError:
                continue
            idioms.append((-count, key, word))
    idioms.sort()
    out = sys.stdout
    out.write("# Four-character idioms, extracted from the jieba dictionary by extract_idioms.py.\n")
    for _, _, word in idioms:
        out.write(word + "\n")


if __name__ == "__main__":
    main()
