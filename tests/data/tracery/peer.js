// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a Tracery grammar as tracery-grammar makes them, each from a fresh grammar with
// tracery-grammar's English modifiers.
//   node peer.js enumerate GRAMMAR.json   every line with its probability, as a JSON object
//   node peer.js sample GRAMMAR.json N S  N lines drawn with a generator seeded with S, as JSON
// tracery-grammar is found through NODE_PATH.
const fs = require('fs');
const tracery = require('tracery-grammar');

const [mode, file, count, seed] = process.argv.slice(2);
const raw = JSON.parse(fs.readFileSync(file, 'utf8'));
console.log = () => {};  // firstS logs what it does

// The number of rules of the rule set that draws next: every draw of a rule goes through it.
let pending = 1;
const select = tracery.RuleSet.prototype.selectRule;
tracery.RuleSet.prototype.selectRule = function (errors) {
  pending = this.defaultRules ? this.defaultRules.length : 1;
  return select.call(this, errors);
};

// A fresh grammar with the English modifiers, as grammars are used.
function line() {
  const grammar = tracery.createGrammar(raw);
  grammar.addModifiers(tracery.baseEngModifiers);
  return grammar.flatten('#origin#');
}

if (mode === 'enumerate') {
  // Depth first over the draws: each run replays the choices before the deepest draw that has
  // a next choice, as the analysis walks a dictionary.
  const steps = [];
  let position = 0, probability = 1;
  tracery.setRng(() => {
    const n = Math.max(pending, 1);
    if (position === steps.length) steps.push({choice: 0, n});
    const step = steps[position++];
    if (step.n !== n) throw new Error('the draws differ between runs');
    probability /= n;
    return (step.choice + 0.5) / n;
  });
  const lines = {};
  for (;;) {
    position = 0;
    probability = 1;
    const text = line();
    lines[text] = (lines[text] || 0) + probability;
    steps.length = position;
    while (steps.length && steps[steps.length - 1].choice + 1 >= steps[steps.length - 1].n) steps.pop();
    if (!steps.length) break;
    ++steps[steps.length - 1].choice;
  }
  process.stdout.write(JSON.stringify(lines));
} else {
  // mulberry32: a small seeded generator, so that a run can be repeated.
  let state = Number(seed) >>> 0;
  tracery.setRng(() => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  });
  const lines = [];
  for (let i = 0; i < Number(count); ++i) lines.push(line());
  process.stdout.write(JSON.stringify(lines));
}
