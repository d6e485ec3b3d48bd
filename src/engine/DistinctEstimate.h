// SPDX-License-Identifier: GPL-3.0-or-later
// How many different lines a dictionary can make, estimated from a sample of its lines.
//
// The estimator is Chao's (Chao 1984, 1987; bias-corrected form of Chao 2005): the lines
// drawn are a sample with replacement from an unknown number of classes (the texts) with
// unequal probabilities, and the texts not seen yet are estimated from those seen once (f1)
// and twice (f2): S + (n-1)/n * f1^2 / (2 f2), or S + (n-1)/n * f1 (f1-1) / 2 when no text was
// seen twice. It needs no model of the dictionary, it is exact when every text was seen twice
// or more, and under unequal probabilities it is a lower bound that is nearly unbiased when
// the unseen texts are not much rarer than the texts seen twice. The 95% interval is Chao's
// log-normal one: the unseen count T = N - S is taken as log-normally distributed, which keeps
// the lower end above the texts seen. Only its lower end is kept: the sample tells nothing of
// texts too rare to be seen, so no upper end holds (the upper end is infinity).
#pragma once

#include <QtGlobal>

namespace gs {

struct TDistinctEstimate {
  double value = 0;  // the estimated number of texts
  double low = 0;    // the lower end of the 95% interval
  double high = 0;   // infinity: open
};

// seen: the different texts in the sample (S); once, twice: texts seen exactly once and twice;
// sample: the lines drawn (n).
TDistinctEstimate EstimateDistinct(quint64 seen, quint64 once, quint64 twice, quint64 sample);

} // namespace gs
