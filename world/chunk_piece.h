#pragma once
// Something a track chunk restarts each time the chunk is reused (obstacles, collectibles).

namespace vt {

class ChunkPiece {
 public:
  virtual ~ChunkPiece() = default;
  /// Puts the piece back into its starting state.
  virtual void CallStart() = 0;
};

}  // namespace vt
