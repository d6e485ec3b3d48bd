// SPDX-License-Identifier: GPL-3.0-or-later
// The structural upper bound of an analysis: the most different lines a dictionary's choices
// allow, counted from its tree without running it.
//
// Why a count of choices bounds the lines: with the parameters fixed, a line is a function of
// the random draws its try makes (the chance drawn before each request aside, as long as
// nothing reads it). So the lines are no more than the different outcomes of the line's
// request, and those are counted bottom up: a value's outcomes are the product of its calls',
// a function that draws nothing adds none, a Random block's are the sum of its children's, a
// Direct block's those of its children up to the first that always answers, a selector's those
// of the case it picks (or of the most any case has). Reading variables and the line's state is
// allowed: what is read follows from the draws made before. An outcome here is what a node
// leaves behind: its answer and every change to the line's state.
//
// No bound is given (infinity) when the dictionary raises a request that reworks the line
// ("Word", "Part", "Spacer", "Inset", "Line Change"... or "Randomize"), calls a link, a file
// function, a function that draws from a computed range or from a list ("Random Line",
// "Random Char", "Random Element"), reads the chance, runs a Loop block whose rounds draw, has
// a common condition that draws, computes a symbol that can reach itself, or is too large or
// deep to count within the walk's bounds.
#pragma once

#include <QString>

namespace gs {

class TDicFile;

// A number M such that the dictionary cannot make more than M different lines for one set of
// parameter values, or infinity when no such number can be told. why, when given, gets the
// reason for infinity (empty when a bound was found). One walk of the tree, bounded in steps and
// depth; never throws for a dictionary's content.
double StructuralBound(const TDicFile& dic, QString* why = nullptr);

} // namespace gs
