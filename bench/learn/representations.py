#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The representations `glossmith learn` could use, compared on the same figures.

    bench/learn/representations.py [--lines N] [--seed N] [LIST...]

Each representation is sampled here (not through the program) from the learning half of each
list, with lines equal to a learning example made again as the learnt dictionaries do, and
judged as evaluate.py judges the program's lines:

- chainK: a letter context model of order K (each letter after the K before it);
- chain3bM: order 3, falling back to order 2 where a context was seen fewer than M times (a
  blend of two orders, as a dictionary could hold it in two selectors one after the other);
- syllK: syllables (a vowel group with the consonants before it; the last keeps the consonants
  after it): a count of syllables, then a first, middle and last syllable each as often as the
  examples have it, conditioned on the last K letters of the syllable before (K = 0: not at all).
"""

import argparse
import collections
import os
import random

from evaluate import END, HERE, TrigramJudge, figures, read_examples

VOWELS = set("aeiouyäöüáéíóúàèìòùâêîôûåæøıœãõеаоиуыэюяёєіїαεηιουωάέήίόύώϊϋΐΰ")


def pick(counter, rng):
    return rng.choices(list(counter), weights=list(counter.values()))[0]


class Chain:
    def __init__(self, words, order, fallback=0):
        self.order, self.fallback = order, fallback
        self.nexts = [collections.defaultdict(collections.Counter) for _ in range(order + 1)]
        for w in words:
            s = w + END
            for i in range(len(s)):
                for k in range(1, order + 1):
                    self.nexts[k][w[max(0, i - k):i]][s[i]] += 1

    def line(self, rng):
        w = ""
        while len(w) < 200:
            k = self.order
            while k > 1 and sum(self.nexts[k][w[-k:]].values()) < self.fallback:
                k -= 1
            x = pick(self.nexts[k][w[-k:]], rng)
            if x == END:
                break
            w += x
        return w


def syllables(w):
    parts, i, low = [], 0, w.lower()
    while i < len(w):
        start = i
        while i < len(w) and low[i] not in VOWELS:
            i += 1
        while i < len(w) and low[i] in VOWELS:
            i += 1
        j = i
        while j < len(w) and low[j] not in VOWELS:
            j += 1
        i = len(w) if j >= len(w) else i + max(0, j - i - 1)
        parts.append(w[start:i])
    return parts or [w]


class Syllables:
    def __init__(self, words, context):
        self.context = context
        self.count, self.first = collections.Counter(), collections.Counter()
        self.middle = collections.defaultdict(collections.Counter)
        self.last = collections.defaultdict(collections.Counter)
        for w in words:
            s = syllables(w)
            self.count[len(s)] += 1
            self.first[s[0]] += 1
            for i in range(1, len(s)):
                (self.last if i == len(s) - 1 else self.middle)[self.key(s[i - 1])][s[i]] += 1

    def key(self, before):
        return before[-self.context:] if self.context else ""

    def line(self, rng):
        n = pick(self.count, rng)
        w = before = pick(self.first, rng)
        for i in range(1, n):
            table = self.last if i == n - 1 else self.middle
            options = table.get(self.key(before))
            if not options:
                options = collections.Counter()
                for c in table.values():
                    options.update(c)
            before = pick(options, rng)
            w += before
        return w


def sample(model, learn, count, rng):
    known, out, tries = set(learn), [], 0
    while len(out) < count:
        w = model.line(rng)
        tries += 1
        if w not in known or tries > 200 * count:
            out.append(w)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--lines", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("lists", nargs="*")
    options = parser.parse_args()
    folder = os.path.join(HERE, "lists")
    lists = options.lists or sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".txt"))
    for path in lists:
        examples = read_examples(path)
        learn, held = examples[0::2], examples[1::2]
        alphabet = sorted(set("".join(examples)))
        judge = TrigramJudge(held, alphabet)
        rng = random.Random(options.seed)
        lengths = [len(w) for w in learn]
        random_ll = judge.mean_ll(["".join(rng.choice(alphabet) for _ in range(rng.choice(lengths))) for _ in range(options.lines)])
        learn_ll = judge.mean_ll(learn)
        print(os.path.basename(path))
        models = [("chain1", Chain(learn, 1)), ("chain2", Chain(learn, 2)), ("chain3", Chain(learn, 3)),
                  ("chain3b3", Chain(learn, 3, 3)), ("chain3b6", Chain(learn, 3, 6)),
                  ("syll0", Syllables(learn, 0)), ("syll1", Syllables(learn, 1)), ("syll2", Syllables(learn, 2))]
        for name, model in models:
            f = figures(sample(model, learn, options.lines, random.Random(options.seed)), learn, held, judge, random_ll, learn_ll)
            print("  %-9s distinct %.3f  new %.3f  plausibility %.3f  length %.3f" %
                  (name, f["distinct"], f["new"], f["plausibility"], f["length"]))


if __name__ == "__main__":
    main()
