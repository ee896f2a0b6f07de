/*
 * Settles a request: any error text empties the body, marking failure.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

void HttpRequest::Finish(long status, std::string error) {
  status_ = status;
  error_ = std::move(error);
  if (!error_.empty()) body_.clear();
  done_ = true;
}

}  // namespace engine
