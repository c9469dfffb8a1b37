#!/usr/bin/python3
"""Writes injected.tsv: sentences of clean.txt with one or two injected errors.

Three kinds of error, as proofreaders meet them:
  homophone  one character of a word replaced by a common character of the
             same reading (rime-data-pinyin-simp readings, tones ignored),
             as an input method slip gives it;
  shape      one character of a word replaced by a visually similar one
             (lexicon/data/similar_chars.tsv);
  table      a correct form of lexicon/data/wrong_words.tsv replaced by its
             listed wrong form.
Table errors are held to at most a third of all errors, so that the set
measures the checking method rather than the table. A homophone or shape
error is kept only when the changed word is not a jieba dictionary word and
no frequent dictionary word covers the changed character in the new
sentence: the errors are non-words, not real-word confusions.

Columns: line number in clean.txt (from 1), the erroneous sentence, then for
each error (comma separated, in sentence order): the character position
(from 0) of the erroneous word, the erroneous word, the correct word, the
kind. The erroneous and the correct word have the same length.

Usage: make_injected.py > injected.tsv   (deterministic: fixed seed)
"""

import os
import random
import sys

import jieba

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "..", "lexicon", "data")
JIEBA_DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"
RIME_DICT = "/usr/share/rime-data/pinyin_simp.dict.yaml"

SEED = 20261219
LINES = 560
TWO_ERRORS_SHARE = 0.35
TABLE_LINE_SHARE = 0.8       # share of the lines with a table form that are taken
TABLE_SHARE_MAX = 1.0 / 3.0
COMMON_CHAR_WEIGHT = 2000     # rime weight of a character an input method offers early
COMMON_WORD_COUNT = 30        # jieba count of a word worth corrupting
MAIN_READING_SHARE = 0.2     # a reading this common, relative to the char's commonest, counts
COVER_WORD_COUNT = 20         # a covering word this frequent would make the change a real word


def load_freq():
    freq = {}
    with open(JIEBA_DICT, encoding="utf-8") as f:
        for line in f:
            p = line.split()
            if len(p) >= 2:
                freq[p[0]] = int(p[1])
    return freq


def load_readings():
    by_char, by_reading = {}, {}
    started = False
    with open(RIME_DICT, encoding="utf-8") as f:
        for line in f:
            if line.startswith("..."):
                started = True
                continue
            if not started or line.startswith("#"):
                continue
            p = line.rstrip("\n").split("\t")
            if len(p) < 3 or len(p[0]) != 1:
                continue
            ch, reading, weight = p[0], p[1], int(p[2])
            try:
                ch.encode("gbk")
            except UnicodeEncodeError:
                continue
            by_char.setdefault(ch, {})[reading] = weight
            by_reading.setdefault(reading, []).append((ch, weight))
    # Keep a character's main readings only: a reading far rarer than its
    # commonest one (其 read ji) is not what a writer types.
    main = {}
    for ch, readings in by_char.items():
        top = max(readings.values())
        main[ch] = {r for r, w in readings.items() if w >= MAIN_READING_SHARE * top}
    return main, by_reading


def load_similar():
    sim = {}
    with open(os.path.join(DATA, "similar_chars.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            ch, group = line.rstrip("\n").split("\t")
            sim[ch] = list(group)
    return sim


def load_table():
    rows = []
    with open(os.path.join(DATA, "wrong_words.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            wrong, fixes = line.rstrip("\n").split("\t")
            correct = fixes.split("|")[0]
            if len(wrong) == len(correct):
                rows.append((correct, wrong))
    return rows


def is_cjk(text):
    return all("\u4e00" <= ch <= "\u9fff" for ch in text)


class Injector:
    def __init__(self, rng):
        self.rng = rng
        self.freq = load_freq()
        self.by_char, self.by_reading = load_readings()
        self.similar = load_similar()
        self.table = load_table()

    def covered_by_word(self, sentence, pos):
        """True when a frequent word of 2-4 characters covers pos."""
        for size in range(2, 5):
            for start in range(max(0, pos - size + 1), pos + 1):
                piece = sentence[start:start + size]
                if len(piece) == size and self.freq.get(piece, 0) >= COVER_WORD_COUNT:
                    return True
        return False

    def homophones(self, ch):
        out = []
        for reading in self.by_char.get(ch, ()):
            for other, weight in self.by_reading.get(reading, ()):
                if other != ch and weight >= COMMON_CHAR_WEIGHT and other not in out:
                    out.append((other, weight))
        return out

    def char_error(self, sentence, taken, kind):
        """One homophone or shape error in a word; returns (pos, wrong, correct) or None."""
        words = []
        pos = 0
        for w in jieba.lcut(sentence, HMM=False):
            if 2 <= len(w) <= 4 and is_cjk(w) and self.freq.get(w, 0) >= COMMON_WORD_COUNT:
                if not any(pos <= t < pos + len(w) for t in taken):
                    words.append((pos, w))
            pos += len(w)
        self.rng.shuffle(words)
        for start, word in words:
            offsets = list(range(len(word)))
            self.rng.shuffle(offsets)
            for k in offsets:
                ch = word[k]
                if kind == "homophone":
                    cands = self.homophones(ch)
                    if not cands:
                        continue
                    total = sum(w for _, w in cands)
                    pick = self.rng.uniform(0, total)
                    order = sorted(cands, key=lambda c: -c[1])
                    for other, weight in order:
                        pick -= weight
                        if pick <= 0:
                            break
                    choices = [other] + [c for c, _ in order if c != other]
                else:
                    choices = list(self.similar.get(ch, ()))
                    self.rng.shuffle(choices)
                for other in choices:
                    new_word = word[:k] + other + word[k + 1:]
                    if new_word in self.freq:
                        continue
                    new_sentence = sentence[:start] + new_word + sentence[start + len(word):]
                    if self.covered_by_word(new_sentence, start + k):
                        continue
                    return start, new_word, word
        return None

    def table_error(self, sentence, taken):
        hits = []
        for correct, wrong in self.table:
            i = sentence.find(correct)
            if i >= 0 and not any(i <= t < i + len(correct) for t in taken):
                hits.append((i, wrong, correct))
        if not hits:
            return None
        return self.rng.choice(hits)


def main():
    rng = random.Random(SEED)
    jieba.setLogLevel(60)
    inj = Injector(rng)
    with open(os.path.join(HERE, "clean.txt"), encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f]
    # Lines that hold a form of the wrong-word table are taken more often,
    # since only they can carry a table error; the rest fill up the sample.
    with_table = [i for i, l in enumerate(lines) if inj.table_error(l, set())]
    others = [i for i in range(len(lines)) if i not in set(with_table)]
    chosen = [i for i in with_table if rng.random() < TABLE_LINE_SHARE]
    rng.shuffle(others)
    chosen = sorted(chosen + others[:LINES - len(chosen)])
    total = 0
    table_count = 0
    out = sys.stdout
    out.write("# line\terroneous sentence\tpositions\twrong words\tcorrect words\tkinds\n")
    for index in chosen:
        sentence = lines[index]
        wanted = 2 if rng.random() < TWO_ERRORS_SHARE else 1
        errors = []
        taken = set()
        for n in range(wanted):
            r = rng.random()
            # The first error of a line that holds a table form is most often
            # from the table; the cap keeps the table to a third of all errors.
            table_first = n == 0 and inj.table_error(sentence, taken) is not None
            if (table_first and r < 0.85 or r < 0.05) and (table_count + 1) <= TABLE_SHARE_MAX * (total + 1):
                kinds = ["table", "homophone", "shape"]
            elif r < 0.65:
                kinds = ["homophone", "shape"]
            else:
                kinds = ["shape", "homophone"]
            for kind in kinds:
                if kind == "table":
                    found = inj.table_error(sentence, taken)
                else:
                    found = inj.char_error(sentence, taken, kind)
                if found:
                    start, wrong, correct = found
                    sentence = sentence[:start] + wrong + sentence[start + len(correct):]
                    taken.update(range(start - 1, start + len(wrong) + 1))
                    errors.append((start, wrong, correct, kind))
                    total += 1
                    if kind == "table":
                        table_count += 1
                    break
        if not errors:
            continue
        errors.sort()
        out.write("\t".join([
            str(index + 1), sentence,
            ",".join(str(e[0]) for e in errors),
            ",".join(e[1] for e in errors),
            ",".join(e[2] for e in errors),
            ",".join(e[3] for e in errors),
        ]) + "\n")
    sys.stderr.write(f"{len(chosen)} lines, {total} errors, {table_count} from the table\n")


if __name__ == "__main__":
    main()
