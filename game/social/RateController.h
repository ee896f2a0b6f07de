#pragma once

#include "game/progress/Singleton.h"

namespace tessera {

// Decides when the rating prompt is due and what a rating does.
class RateController : public Singleton<RateController> {
  ENGINE_COMPONENT(RateController)

 public:
  static constexpr int RATE_NOTICE_OFF = 0;
  static constexpr int RATE_NOTICE_1 = 5;
  static constexpr int RATE_NOTICE_2 = 10;

  // Due after the 5th win and every 10th, until the player has rated once.
  bool IsShowRate();
  void Rate(int star);
  bool IsRatePass(int star) const { return star > 3; }
};

}  // namespace tessera
