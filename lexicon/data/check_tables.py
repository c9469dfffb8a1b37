#!/usr/bin/env python3
"""Checks the authored lexicon tables under lexicon/data/.

Every table must be UTF-8, every character must have a GBK form, and each
row must have the columns its format names. The wrong-word table gets the
strictest check, because a wrong form that is really a word (or that turns
up inside correct text) would mark correct text as an error:

  * a wrong form that the jieba dictionary records with a real frequency is
    an attested word and is rejected.  jieba also records many misprints
    with a handful of occurrences; an entry is taken as attested when its
    count is at least ATTESTED_MIN, or above NO_EVIDENCE_MAX (jieba's count
    for hand-added entries) and at least ATTESTED_RATIO of the count of its
    correction;
  * a wrong form that occurs inside a longer attested dictionary word is
    rejected (the longer word would hold it in correct text);
  * a wrong form that can arise where two frequent words meet (the end of
    one word followed by the start of the next, as 必须 + 品尝 holds 必须品)
    is rejected unless it is listed in REVIEWED_JOINS after a look at how
    such a join would read;
  * the correction must differ from the wrong form, and a wrong form may
    appear only once.

Usage: check_tables.py [--prune]   (--prune rewrites wrong_words.tsv without
the rejected rows and prints what it dropped). Exit status 1 when a check
fails.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
JIEBA_DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"

ATTESTED_MIN = 50
ATTESTED_RATIO = 0.2
# jieba gives its hand-added entries a count of 3 or less: such a count says
# nothing about use, so the ratio test leaves them out.
NO_EVIDENCE_MAX = 3
# A join is suspicious when the word ending at the split is this frequent and
# the text after the split begins a word at least this frequent.
JOIN_LEFT_MIN = 3000
JOIN_RIGHT_MIN = 3000
# The end of one word meeting the start of the next: both this frequent.
JOIN_EDGE_MIN = 5000
# A one-character word takes part in a join only when it is this frequent.
SINGLE_WORD_MIN = 20000

# Wrong forms that the join test flags but that cannot arise in correct text
# as far as we could find: the left part hardly ever ends a word before the
# right part does start one (the pair has no reading in modern prose).
REVIEWED_JOINS = set("""
""".split())


def load_jieba():
    freq = {}
    with open(JIEBA_DICT, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2:
                freq[parts[0]] = int(parts[1])
    return freq


def table_lines(path):
    """Yields (line number, text) for the data lines of a table."""
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            yield n, line


def gbk_problem(text):
    for ch in text:
        try:
            ch.encode("gbk")
        except UnicodeEncodeError:
            return ch
    return None


class Report:
    def __init__(self):
        self.failures = 0

    def fail(self, path, n, message):
        self.failures += 1
        print(f"{os.path.relpath(path, HERE)}:{n}: {message}")


def check_columns(report, path, columns, min_first=1):
    rows = []
    seen = set()
    for n, line in table_lines(path):
        bad = gbk_problem(line)
        if bad:
            report.fail(path, n, f"character {bad!r} has no GBK form")
            continue
        cells = line.split("\t")
        if len(cells) != columns or not all(c.strip() == c and c for c in cells):
            report.fail(path, n, f"expected {columns} tab-separated non-empty columns")
            continue
        if len(cells[0]) < min_first:
            report.fail(path, n, "first column too short")
            continue
        if cells[0] in seen:
            report.fail(path, n, f"duplicate entry {cells[0]}")
            continue
        seen.add(cells[0])
        rows.append((n, cells))
    return rows


def substring_index(freq, forms):
    """Maps each form to the attested dictionary words that contain it."""
    lengths = sorted({len(f) for f in forms})
    found = {}
    for word, count in freq.items():
        if count < ATTESTED_MIN or len(word) <= lengths[0]:
            continue
        for size in lengths:
            if size >= len(word):
                break
            for i in range(len(word) - size + 1):
                sub = word[i:i + size]
                if sub in forms:
                    found.setdefault(sub, []).append(word)
    return found


def edge_max(freq):
    """Largest count of a word of two or more characters that starts (and
    that ends) with each text of one to three characters, and the counts of
    the single-character words."""
    starts, ends = {}, {}
    for word, count in freq.items():
        if len(word) < 2:
            continue
        for k in range(1, min(3, len(word) - 1) + 1):
            p, s = word[:k], word[-k:]
            if starts.get(p, 0) < count:
                starts[p] = count
            if ends.get(s, 0) < count:
                ends[s] = count
    return starts, ends


def join_reason(wrong, freq, ends, starts):
    """Says how the wrong form could arise where words meet, or None.

    Three shapes are looked for: the form read as a phrase of frequent words
    (淡薄 + 名利), a frequent word followed by the start of another
    (必须 + 品尝 holds 必须品), and the end of one frequent word followed by
    the start of another (自己 + 经过 holds 己经). A one-character word
    counts only when it is among the most frequent (的, 不, 竟 ...)."""
    def word_count(text):
        count = freq.get(text, 0)
        if len(text) == 1 and count < SINGLE_WORD_MIN:
            return 0
        return count

    n = len(wrong)
    # Read as a phrase: every piece a frequent word of two or more characters.
    def phrase(i):
        if i == n:
            return []
        for j in range(n, i + 1, -1):
            if j - i >= 2 and freq.get(wrong[i:j], 0) >= JOIN_LEFT_MIN:
                rest = phrase(j)
                if rest is not None:
                    return [wrong[i:j]] + rest
        return None
    pieces = phrase(0)
    if pieces and len(pieces) >= 2:
        return "reads as the phrase " + "|".join(pieces)
    for k in range(1, n):
        left, right = wrong[:k], wrong[k:]
        left_word = word_count(left)
        left_end = ends.get(left, 0) if len(left) <= 3 else 0
        right_word = word_count(right)
        right_start = starts.get(right, 0) if len(right) <= 3 else 0
        if left_word >= JOIN_LEFT_MIN and right_start >= JOIN_RIGHT_MIN:
            return f"may arise across words: {left}|{right}..."
        if left_end >= JOIN_LEFT_MIN and right_word >= JOIN_RIGHT_MIN:
            return f"may arise across words: ...{left}|{right}"
        if left_end >= JOIN_EDGE_MIN and right_start >= JOIN_EDGE_MIN:
            return f"may arise across words: ...{left}|{right}..."
    return None


def check_wrong_words(report, freq, prune):
    path = os.path.join(HERE, "wrong_words.tsv")
    rows = check_columns(report, path, 2, min_first=2)
    forms = {cells[0] for _, cells in rows}
    inside = substring_index(freq, forms)
    starts, ends = edge_max(freq)
    rejected = set()
    for n, (wrong, corrections) in rows:
        reason = None
        fixes = corrections.split("|")
        if wrong in fixes:
            reason = "correction equals the wrong form"
        elif any(not f for f in fixes):
            reason = "empty correction"
        else:
            count = freq.get(wrong, 0)
            best = max(freq.get(f, 0) for f in fixes)
            if count >= ATTESTED_MIN or (count > NO_EVIDENCE_MAX and count >= ATTESTED_RATIO * best):
                reason = f"attested word (jieba count {count}, correction {best})"
            elif wrong in inside:
                holders = [w for w in inside[wrong] if w not in forms]
                if holders:
                    reason = "occurs inside " + "、".join(holders[:4])
            if reason is None and wrong not in REVIEWED_JOINS:
                reason = join_reason(wrong, freq, ends, starts)
            if reason is None:
                for f in fixes:
                    if f not in freq:
                        print(f"note: wrong_words.tsv:{n}: correction {f} is not in the jieba dictionary")
        if reason:
            rejected.add(n)
            if prune:
                print(f"dropped {wrong}\t{corrections}: {reason}")
            else:
                report.fail(path, n, f"{wrong}: {reason}")
    if prune and rejected:
        with open(path, encoding="utf-8") as f:
            lines = f.readlines()
        with open(path, "w", encoding="utf-8") as f:
            for n, line in enumerate(lines, 1):
                if n not in rejected:
                    f.write(line)
    print(f"wrong_words.tsv: {len(rows) - len(rejected)} entries kept")


def check_similar(report):
    path = os.path.join(HERE, "similar_chars.tsv")
    rows = check_columns(report, path, 2)
    for n, (ch, group) in rows:
        if len(ch) != 1:
            report.fail(path, n, "first column must be one character")
        elif ch in group:
            report.fail(path, n, "a character is listed as similar to itself")
        elif len(set(group)) != len(group):
            report.fail(path, n, "repeated character in the group")
    print(f"similar_chars.tsv: {len(rows)} rows")


def check_pairs(report, name, freq):
    path = os.path.join(HERE, name)
    rows = check_columns(report, path, 2)
    for n, (a, b) in rows:
        if a == b:
            report.fail(path, n, "both columns are the same")
    print(f"{name}: {len(rows)} rows")
    return rows


def check_list(report, path, min_len=1):
    seen = set()
    count = 0
    for n, line in table_lines(path):
        bad = gbk_problem(line)
        if bad:
            report.fail(path, n, f"character {bad!r} has no GBK form")
        elif line != line.strip() or "\t" in line or len(line) < min_len:
            report.fail(path, n, "expected one entry without blanks at its ends")
        elif line in seen:
            report.fail(path, n, f"duplicate entry {line}")
        else:
            seen.add(line)
            count += 1
    return count


def main():
    prune = "--prune" in sys.argv[1:]
    report = Report()
    freq = load_jieba()
    check_wrong_words(report, freq, prune)
    check_similar(report)
    tables = {}
    for name in ("variants.tsv", "rname.tsv"):
        if os.path.exists(os.path.join(HERE, name)):
            tables[name] = check_pairs(report, name, freq)
    # A registered variant is not an error: the two tables must not share a form.
    wrong_path = os.path.join(HERE, "wrong_words.tsv")
    wrong_forms = {cells[0]: n for n, cells in
                   ((n, line.split("\t")) for n, line in table_lines(wrong_path))}
    for n, (variant, _) in tables.get("variants.tsv", []):
        if variant in wrong_forms:
            report.fail(wrong_path, wrong_forms[variant],
                        f"{variant} is a variant of variants.tsv, not a wrong word")
    units = os.path.join(HERE, "units.txt")
    if os.path.exists(units):
        print(f"units.txt: {check_list(report, units)} entries")
    idioms = os.path.join(HERE, "idioms.txt")
    if os.path.exists(idioms):
        print(f"idioms.txt: {check_list(report, idioms, 4)} entries")
    subjects = os.path.join(HERE, "subjects")
    if os.path.isdir(subjects):
        for name in sorted(os.listdir(subjects)):
            path = os.path.join(subjects, name)
            with open(path, encoding="utf-8") as f:
                first = f.readline()
            if not first.startswith("# "):
                report.fail(path, 1, "first line must be '# <subject name>'")
            count = check_list(report, path, 2)
            if count < 150:
                report.fail(path, 1, f"only {count} terms")
            print(f"subjects/{name}: {count} terms")
    if report.failures:
        print(f"{report.failures} problems")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
