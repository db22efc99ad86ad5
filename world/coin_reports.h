#pragma once
// The task book's coin events: what a coin gained or lost feeds, by how it came.

namespace vt {

enum class CoinSource {
  /// Touched by the runner.
  touched,
  /// Pulled in by a magnet.
  magnet,
  /// Lost to a trap.
  trapLoss,
};

/// Reports `amount` coins (negative for a loss) to every coin event `source` feeds, with the
/// jetpack and boat events while those rides run.
void ReportCoinTasks(int amount, CoinSource source);

}  // namespace vt
