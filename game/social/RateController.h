#pragma once

#include <string>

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
  // Four stars or more open the store page; any rating ends the prompting for good.
  void Rate(int star);
  // The game's store page, through the platform's link opener.
  void ShowRate();
  bool IsRatePass(int star) const { return star > 3; }

  static std::string StoreLink();
  // The one way to the store page, for the mediator's ShowRate too: the world's link opener (the
  // simulated phone's activity when there is one, else the desktop's browser or a headless log line).
  static bool OpenStorePage(engine::World& world);
};

}  // namespace tessera
