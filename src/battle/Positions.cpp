#include "battle/Positions.h"

namespace orv::ai {

namespace {

// The actor walk in progress on this thread: its game and its copy. Both are
// set only for the length of one walk, so no game state lives here.
thread_local const TForm1* tOwner = nullptr;
thread_local TActorPositions* tPositions = nullptr;

}  // namespace

TActorPositions* PositionsOf(const TForm1& f) { return tOwner == &f ? tPositions : nullptr; }

TPositionsScope::TPositionsScope(const TForm1& f, TActorPositions& p) : PrevOwner_(tOwner), Prev_(tPositions) {
  tOwner = &f;
  tPositions = &p;
}

TPositionsScope::~TPositionsScope() {
  tOwner = PrevOwner_;
  tPositions = Prev_;
}

}  // namespace orv::ai
