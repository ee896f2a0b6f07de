/*
 * Answers configuration and picture requests over loopback HTTP from plain public fields, so a
 * test fills those fields first and then lets the game fetch. The HTTP library runs the handlers
 * on its own threads, which is why the query list sits behind a mutex and the picture switch and
 * counter are atomic. Define() gives game code the addresses that lead here, and TwoAppConf()
 * supplies a catalogue with known odds.
 */
#pragma once

// A loopback cross-promotion server: a configuration under remote_config/conf/, pictures under
// remote_config/pic/ and icons under remote_config/icon/ (real PNG files), counting what is asked.

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>

#include "game/ads/SelfAdDefine.h"
#include "tests/engine/net/LoopbackServer.h"

namespace tessera::test {

// A file that cannot be opened gives an empty string, not an error.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A small real picture.
inline std::string PngBytes() { return ReadBytes(std::string(TESSERA_SOURCE_DIR) + "/assets/Ads/ad_tip_new.png"); }

class PromoServer {
 public:
  PromoServer() {
    server.Server().Get(
        R"(/remote_config/conf/([\w.]+))", [this](const httplib::Request& request, httplib::Response& r) {
          std::lock_guard lock(mutex_);
          // Kept as path plus the r parameter, for example "/remote_config/conf/normal.conf?r=17";
          // without r the entry ends in "?".
          confQueries_.push_back(request.path + "?" +
                                 (request.params.count("r") ? "r=" + request.get_param_value("r") : ""));
          r.set_content(conf, "application/json");
        });
    server.Server().Get(R"(/remote_config/(pic|icon)/([\w.]+))",
                        [this](const httplib::Request& request, httplib::Response& r) {
                          // Counted before the answer is chosen, so refused and unknown pictures
                          // count too: an unchanged counter means nothing was asked.
                          ++pictureRequests;
                          if (!picturesUp) {
                            r.status = 503;
                            return;
                          }
                          std::lock_guard lock(mutex_);
                          // The second group is the file name; pic and icon share one map.
                          const auto it = pictures.find(request.matches[2].str());
                          if (it == pictures.end()) {
                            r.status = 404;
                            return;
                          }
                          r.set_content(it->second, "image/png");
                        });
  }
  SelfAdDefine Define() const { return SelfAdDefine(server.Url("/")); }
  std::vector<std::string> ConfQueries() {
    std::lock_guard lock(mutex_);
    return confQueries_;
  }

  engine::test::LoopbackServer server;
  std::string conf;
  std::map<std::string, std::string> pictures;  // file name -> body
  std::atomic<bool> picturesUp{true};
  std::atomic<int> pictureRequests{0};

 private:
  std::mutex mutex_;
  std::vector<std::string> confQueries_;
};

// Two apps: A (weight 1) and B (weight 3), each with portrait and landscape pictures, and two icons.
inline std::string TwoAppConf(const std::string& show = "true") {
  // Entries read "name,weight,id" with the later parts optional. The spellings differ on purpose:
  // "b1.png, 2" has a space, "bl.png,+1" a sign, "b2.png" no weight.
  return R"({"show":")" + show + R"(",
  "icon":["i1.png,2,com.maker.a","i2.png,1"],
  "app":[
    {"portrait_pic":["a1.png,1","a0.png,0"],"lanscape_pic":["al.png"],"url":"https://store.example/app?id=com.maker.a",
     "priority":1,"id":"com.maker.a"},
    {"portrait_pic":["b1.png, 2","b2.png"],"lanscape_pic":["bl.png,+1"],"url":"market://details?id=com.maker.b",
     "priority":3,"id":"com.maker.b"}]})";
}

}  // namespace tessera::test
