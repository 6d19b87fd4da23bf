/*
 * Keeps one process-wide identity in a function-local static, so Get before any Set returns the
 * default names.
 */
#include "platform/core/app_identity.h"

#include <utility>

namespace vd {
namespace {

AppIdentity& Current() {
    static AppIdentity identity;
    return identity;
}

}  // namespace

void AppIdentity::Set(AppIdentity identity) { Current() = std::move(identity); }
const AppIdentity& AppIdentity::Get() { return Current(); }

}  // namespace vd
