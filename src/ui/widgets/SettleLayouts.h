#pragma once

// Finishing the layout of widgets just shown, before anything paints them.

namespace velkor::widgets {

// Delivers the layout requests posted so far, then those that handling them posted, round after
// round, until a round delivers none or `maxRounds` have run; answers the rounds that delivered
// any. Call it on the GUI thread right after showing a window.
int SettleLayouts(int maxRounds = 16);

}  // namespace velkor::widgets
