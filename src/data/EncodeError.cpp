/*
 * Keeps the key of the number that could not be encoded and builds the message from it.
 */
#include "data/EncodeError.h"

#include <utility>

namespace vantrel::json {

// key_ is declared before description_ and so is filled first; the message must read key_, since
// the parameter has been moved from by then.
EncodeError::EncodeError(std::string key) : key_(std::move(key)), description_("无法编码非有限数值 " + key_) {}

} // namespace vantrel::json
