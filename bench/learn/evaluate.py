#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How well `glossmith learn` learns: the figures of each example list, and its speed.

    bench/learn/evaluate.py [--program PATH] [--order N] [--lines N] [--seed N] [LIST...]

For each list (default: every lists/*.txt beside this script) the examples are read as the
program reads them (blank lines and repeats left out, spaces around a line dropped) and split
in two halves, alternately: examples 1, 3, 5, ... learn, examples 2, 4, 6, ... are held out.
`glossmith learn` learns a dictionary from the learning half, `glossmith generate` makes N lines
(default 3,000) from it, and the lines are judged against the held-out half:

- distinct: the share of the lines that are distinct;
- new: the share of the distinct lines that are in neither half;
- plausibility: the mean log-likelihood per letter (the end of a line counting as a letter) of
  the lines under a letter-trigram model of the held-out half (interpolated: 0.6 trigram,
  0.25 bigram, 0.1 unigram and 0.05 uniform over the letters of both halves and the end),
  scaled so that random lines score 0 and the learning half scores 1; random lines have the
  lengths of the learning half and letters drawn evenly from the letters of both halves;
- length: the mean length of the lines over the mean length of the learning half;
- failed: lines the generator could not make (every try ended on copies).

For comparison the same figures are given for a plain order-2 letter chain over the learning
half (no check for copies), sampled here.

Then the time of `glossmith learn` of 10,000 examples (the first 10,000 distinct names of all
the lists together) and of `glossmith analyse` of the dictionary it wrote, each the best of
three runs (whole commands, program start included).
"""

import argparse
import collections
import math
import os
import random
import subprocess
import sys
import tempfile
import time

END = "\x00"
HERE = os.path.dirname(os.path.abspath(__file__))


def read_examples(path):
    seen, out = set(), []
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            line = line.rstrip("\r\n").strip(" \t\u00a0\u3000")
            if line and line not in seen:
                seen.add(line)
                out.append(line)
    return out


class TrigramJudge:
    """A letter-trigram model of the held-out half."""

    def __init__(self, held, alphabet):
        self.v = len(alphabet) + 1
        self.tri, self.bi, self.uni = collections.Counter(), collections.Counter(), collections.Counter()
        self.c2, self.c1 = collections.Counter(), collections.Counter()
        self.n = 0
        for w in held:
            s = "^^" + w + END
            for i in range(2, len(s)):
                self.tri[s[i - 2:i + 1]] += 1
                self.c2[s[i - 2:i]] += 1
                self.bi[s[i - 1:i + 1]] += 1
                self.c1[s[i - 1]] += 1
                self.uni[s[i]] += 1
                self.n += 1

    def p(self, h, c):
        t = self.tri[h + c] / self.c2[h] if self.c2[h] else 0.0
        b = self.bi[h[1] + c] / self.c1[h[1]] if self.c1[h[1]] else 0.0
        return 0.6 * t + 0.25 * b + 0.1 * self.uni[c] / self.n + 0.05 / self.v

    def mean_ll(self, lines):
        total, n = 0.0, 0
        for w in lines:
            s = "^^" + w + END
            for i in range(2, len(s)):
                total += math.log(self.p(s[i - 2:i], s[i]))
                n += 1
        return total / n


def chain2_lines(learn, count, rng):
    nexts = collections.defaultdict(collections.Counter)
    for w in learn:
        s = w + END
        for i in range(len(s)):
            nexts[w[max(0, i - 2):i]][s[i]] += 1
    out = []
    for _ in range(count):
        w = ""
        while len(w) < 200:
            c = nexts[w[-2:]]
            x = rng.choices(list(c), weights=list(c.values()))[0]
            if x == END:
                break
            w += x
        out.append(w)
    return out


def figures(lines, learn, held, judge, random_ll, learn_ll):
    distinct = set(lines)
    known = set(learn) | set(held)
    new = [x for x in distinct if x not in known]
    mean = sum(map(len, lines)) / len(lines)
    return {
        "distinct": len(distinct) / len(lines),
        "new": len(new) / len(distinct),
        "plausibility": (judge.mean_ll(lines) - random_ll) / (learn_ll - random_ll),
        "length": mean / (sum(map(len, learn)) / len(learn)),
    }


def run(program, home, args):
    done = subprocess.run([program] + args + ["--home", home], capture_output=True, text=True)
    if done.returncode not in (0, 1):
        sys.exit("%s failed (%d): %s" % (" ".join(args), done.returncode, done.stderr))
    return done


def best_time(program, home, args, times=3):
    best = None
    for _ in range(times):
        start = time.perf_counter()
        run(program, home, args)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def evaluate_list(path, program, work, home, options):
    name = os.path.splitext(os.path.basename(path))[0]
    examples = read_examples(path)
    learn, held = examples[0::2], examples[1::2]
    half = os.path.join(work, name + ".txt")
    with open(half, "w", encoding="utf-8") as f:
        f.write("\n".join(learn) + "\n")
    dic = os.path.join(work, name + ".qdx")
    run(program, home, ["learn", half, "-o", dic, "--order", str(options.order)])
    made = run(program, home, ["generate", dic, "-n", str(options.lines), "--seed", str(options.seed)])
    lines = made.stdout.split("\n")[:-1]
    alphabet = sorted(set("".join(examples)))
    judge = TrigramJudge(held, alphabet)
    rng = random.Random(options.seed)
    lengths = [len(w) for w in learn]
    random_lines = ["".join(rng.choice(alphabet) for _ in range(rng.choice(lengths))) for _ in range(options.lines)]
    random_ll, learn_ll = judge.mean_ll(random_lines), judge.mean_ll(learn)
    ours = figures(lines, learn, held, judge, random_ll, learn_ll)
    ours["failed"] = options.lines - len(lines)
    chain = figures(chain2_lines(learn, options.lines, rng), learn, held, judge, random_ll, learn_ll)
    return name, len(examples), ours, chain


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default=os.environ.get("GLOSSMITH_PROGRAM", os.path.join(HERE, "..", "..", "build", "glossmith")))
    parser.add_argument("--order", type=int, default=2)
    parser.add_argument("--lines", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("lists", nargs="*")
    options = parser.parse_args()
    lists = options.lists or sorted(os.path.join(HERE, "lists", f) for f in os.listdir(os.path.join(HERE, "lists")) if f.endswith(".txt"))
    program = os.path.abspath(options.program)
    with tempfile.TemporaryDirectory() as work:
        home = os.path.join(work, "home")
        os.mkdir(home)
        print("%-24s %6s  %-44s  %s" % ("list", "names", "learnt dictionary (order %d)" % options.order, "plain order-2 chain"))
        print("%-24s %6s  %8s %6s %7s %6s %6s  %8s %6s %7s %6s" %
              ("", "", "distinct", "new", "plausib", "length", "failed", "distinct", "new", "plausib", "length"))
        for path in lists:
            name, count, ours, chain = evaluate_list(path, program, work, home, options)
            print("%-24s %6d  %8.3f %6.3f %7.3f %6.3f %6d  %8.3f %6.3f %7.3f %6.3f" %
                  (name, count, ours["distinct"], ours["new"], ours["plausibility"], ours["length"], ours["failed"],
                   chain["distinct"], chain["new"], chain["plausibility"], chain["length"]))
        pooled, seen = [], set()
        for path in lists:
            for e in read_examples(path):
                if e not in seen:
                    seen.add(e)
                    pooled.append(e)
        pooled = pooled[:10000]
        big = os.path.join(work, "pooled.txt")
        with open(big, "w", encoding="utf-8") as f:
            f.write("\n".join(pooled) + "\n")
        dic = os.path.join(work, "pooled.qdx")
        learn_s = best_time(program, home, ["learn", big, "-o", dic, "--order", str(options.order)])
        analyse_s = best_time(program, home, ["analyse", dic])
        print("learn of %d examples: %.3f s; analyse of its dictionary: %.3f s" % (len(pooled), learn_s, analyse_s))


if __name__ == "__main__":
    main()
